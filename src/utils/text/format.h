#pragma once

#include <cstdarg>
#include <string>

/// `printf` into a string of whatever length it takes. Outside text goes in through "%s" or "%.*s" only.
[[gnu::format(printf, 1, 2)]] std::string formatText(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string formatTextV(const char* format, va_list arguments);

/// The two arguments that "%.*s" takes for a string or a string view.
#define FORMAT_VIEW(view) static_cast<int>((view).size()), ((view).empty() ? "" : (view).data())
