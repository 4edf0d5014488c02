/*
 * Joins copies of a text; zero or negative times give an empty string.
 */
#pragma once

#include <string>
#include <string_view>

inline std::string repeated(std::string_view text, int times)
{
    std::string all;
    for (int time = 0; time < times; ++time)
        all += text;
    return all;
}
