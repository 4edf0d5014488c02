/*
 * Escapes in one pass over the source, so the ampersands of the entities it writes are not escaped
 * again; bytes of multi-byte characters pass unchanged.
 */
#include "utils/text/markup_escape.h"

std::string escapeMarkup(std::string_view text, EscapedQuotes quotes)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += quotes != EscapedQuotes::None ? "&quot;" : "\""; break;
        case '\'': escaped += quotes == EscapedQuotes::Both ? "&apos;" : "'"; break;
        default: escaped += c;
        }
    }
    return escaped;
}
