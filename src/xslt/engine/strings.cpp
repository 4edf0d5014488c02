/*
 * Converts between UTF-8 and UTF-16 through ICU and resolves relative URLs. ICU counts in 32 bits,
 * so a text must stay below 2^31 units.
 */
#include "xslt/engine/strings.h"

#include <unicode/unistr.h>
#include <xalanc/PlatformSupport/XalanParsedURI.hpp>

namespace xslt {

std::string toUtf8(std::u16string_view text)
{
    std::string result;
    // `false` says that the text need not end in NUL. ICU reads it in place, without a copy.
    return icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())).toUTF8String(result);
}

std::u16string toUtf16(std::string_view text)
{
    const auto converted = icu::UnicodeString::fromUTF8({text.data(), static_cast<int32_t>(text.size())});
    return {converted.getBuffer(), static_cast<std::size_t>(converted.length())};
}

std::string resolveUrl(std::u16string_view reference, std::u16string_view base, xercesc::MemoryManager& memory)
{
    xalanc::XalanDOMString resolved(memory);
    xalanc::XalanParsedURI::resolve(toXalan(reference, memory), toXalan(base, memory), resolved);
    const std::u16string_view url = viewOf(resolved);
    // Without a '#', `find` gives `npos` and the URL stays whole.
    return toUtf8(url.substr(0, url.find(u'#')));
}

} // namespace xslt
