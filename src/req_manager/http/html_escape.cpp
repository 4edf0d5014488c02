#include "req_manager/http/html_escape.h"

#include "utils/text/ascii.h"
#include "utils/text/markup_escape.h"

#include <optional>

namespace {

struct Entity {
    std::string_view name;
    int code;
};

/// The order counts: a name matches the first entity that begins with it.
constexpr Entity kEntities[] = {
    {"sp", 32},      {"excl", 33},    {"quot", 34},    {"num", 35},     {"dollar", 36},  {"percnt", 37},
    {"amp", 38},     {"apos", 39},    {"lpar", 40},    {"rpar", 41},    {"ast", 42},     {"plus", 43},
    {"comma", 44},   {"hyphen", 45},  {"minus", 45},   {"period", 46},  {"sol", 47},     {"colon", 58},
    {"semi", 59},    {"lt", 60},      {"equals", 61},  {"gt", 62},      {"quest", 63},   {"commat", 64},
    {"lsqb", 91},    {"bsol", 92},    {"rsqb", 93},    {"circ", 94},    {"lowbar", 95},  {"horbar", 95},
    {"grave", 96},   {"lcub", 123},   {"verbar", 124}, {"rcub", 125},   {"tilde", 126},  {"nbsp", 160},
    {"iexcl", 161},  {"cent", 162},   {"pound", 163},  {"curren", 164}, {"yen", 165},    {"brvbar", 166},
    {"brkbar", 166}, {"sect", 167},   {"uml", 168},    {"die", 168},    {"copy", 169},   {"ordf", 170},
    {"laquo", 171},  {"not", 172},    {"shy", 173},    {"reg", 174},    {"macr", 175},   {"hibar", 175},
    {"deg", 176},    {"plusmn", 177}, {"sup2", 178},   {"sup3", 179},   {"acute", 180},  {"micro", 181},
    {"para", 182},   {"middot", 183}, {"cedil", 184},  {"sup1", 185},   {"ordm", 186},   {"raquo", 187},
    {"frac14", 188}, {"frac12", 189}, {"half", 189},   {"frac34", 190}, {"iquest", 191}, {"Agrave", 192},
    {"Aacute", 193}, {"Acirc", 194},  {"Atilde", 195}, {"Auml", 196},   {"Aring", 197},  {"AElig", 198},
    {"Ccedil", 199}, {"Egrave", 200}, {"Eacute", 201}, {"Ecirc", 202},  {"Euml", 203},   {"Igrave", 204},
    {"Iacute", 205}, {"Icirc", 206},  {"Iuml", 207},   {"ETH", 208},    {"Ntilde", 209}, {"Ograve", 210},
    {"Oacute", 211}, {"Ocirc", 212},  {"Otilde", 213}, {"Ouml", 214},   {"times", 215},  {"Oslash", 216},
    {"Ugrave", 217}, {"Uacute", 218}, {"Ucirc", 219},  {"Uuml", 220},   {"Yacute", 221}, {"THORN", 222},
    {"szlig", 223},  {"agrave", 224}, {"aacute", 225}, {"acirc", 226},  {"atilde", 227}, {"auml", 228},
    {"aring", 229},  {"aelig", 230},  {"ccedil", 231}, {"egrave", 232}, {"eacute", 233}, {"ecirc", 234},
    {"euml", 235},   {"igrave", 236}, {"iacute", 237}, {"icirc", 238},  {"iuml", 239},   {"eth", 240},
    {"ntilde", 241}, {"ograve", 242}, {"oacute", 243}, {"ocirc", 244},  {"otilde", 245}, {"ouml", 246},
    {"divide", 247}, {"oslash", 248}, {"ugrave", 249}, {"uacute", 250}, {"ucirc", 251},  {"uuml", 252},
    {"yacute", 253}, {"thorn", 254},  {"yuml", 255},
};

constexpr std::size_t kMaxNameLength = 6;

/// The value of one to `maxDigits` digits with nothing after them.
std::optional<int> readDigits(std::string_view digits, int base, std::size_t maxDigits)
{
    return digits.size() <= maxDigits ? ascii::parseDigits<uint16_t>(digits, base) : std::nullopt;
}

/// `number` is what follows the '#'.
std::optional<int> codeOfNumber(std::string_view number)
{
    const bool hex = ascii::startsWithIgnoreCase(number, "x");
    const auto code =
        hex ? readDigits(number.substr(1), 16, number.substr(1).starts_with('0') ? 3 : 2) : readDigits(number, 10, 3);
    const bool decodable = code && (*code <= 126 || (*code >= 160 && *code <= 255));
    return decodable ? code : std::nullopt;
}

std::optional<int> codeOf(std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    if (name[0] == '#')
        return codeOfNumber(name.substr(1));
    for (const Entity& entity : kEntities) {
        if (entity.name.starts_with(name))
            return entity.code;
    }
    return std::nullopt;
}

void appendCode(std::string& out, int code, bool asUtf8)
{
    if (asUtf8 && code >= 0x80)
        out += {static_cast<char>(0xc0 | code >> 6), static_cast<char>(0x80 | (code & 0x3f))};
    else
        out += static_cast<char>(code);
}

} // namespace

std::string tsi_html_escape(std::string_view text)
{
    return escapeMarkup(ascii::upToNul(text), EscapedQuotes::Double);
}

std::string tsi_html_unescape(std::string_view text, bool asUtf8)
{
    text = ascii::upToNul(text);
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t ampersand; (ampersand = text.find('&')) != text.npos;) {
        decoded += text.substr(0, ampersand);
        text.remove_prefix(ampersand + 1);

        std::string_view name = text.substr(0, kMaxNameLength);
        name = name.substr(0, name.find(';'));
        text.remove_prefix(name.size());

        // A name that the text ends in may be cut short, so it is never decoded.
        if (const auto code = text.empty() ? std::nullopt : codeOf(name)) {
            appendCode(decoded, *code, asUtf8);
            text.remove_prefix(text[0] == ';' ? 1 : 0);
        } else {
            (decoded += '&') += name;
        }
    }
    return decoded += text;
}
