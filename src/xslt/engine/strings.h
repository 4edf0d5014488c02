#pragma once

// The libraries hold text as UTF-16, the rest of the system as UTF-8. Ill-formed text converts to U+FFFD.

#include <xalanc/XalanDOM/XalanDOMString.hpp>

#include <string>
#include <string_view>

namespace xslt {

inline std::u16string_view viewOf(const xalanc::XalanDOMString& text)
{
    return {text.c_str(), text.length()};
}

/// Null counts as empty.
inline std::u16string_view viewOf(const XMLCh* text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

std::string toUtf8(std::u16string_view text);
std::u16string toUtf16(std::string_view text);

inline xalanc::XalanDOMString toXalan(std::u16string_view text, xercesc::MemoryManager& memory)
{
    return xalanc::XalanDOMString(text.empty() ? u"" : text.data(), memory, text.size());
}

inline xalanc::XalanDOMString toXalan(std::string_view text, xercesc::MemoryManager& memory)
{
    return toXalan(toUtf16(text), memory);
}

/// `reference` resolved against the absolute URL `base`, without a fragment identifier.
std::string resolveUrl(std::u16string_view reference, std::u16string_view base, xercesc::MemoryManager& memory);

} // namespace xslt
