/*
 * Defines two of the library's number-printing functions under their own names, so that calls
 * arrive here first. Finite numbers of magnitude 1e80 or more are formatted here, and the rest go
 * on to the library through two function pointers. Those are null until `wrapNumberPrinting` has
 * run.
 */
#include "xslt/engine/huge_numbers.h"

#include "common/util/invariant.h"
#include "utils/text/format.h"
#include "xslt/engine/strings.h"

#include <dlfcn.h>
#include <xalanc/PlatformSupport/DOMStringHelper.hpp>
#include <xalanc/PlatformSupport/FormatterListener.hpp>

#include <cmath>

#define QUOTED(name) #name
// The second step makes the preprocessor expand `macro` first; `QUOTED` alone would quote the
// macro's own name.
#define NAME_OF(macro) QUOTED(macro)

namespace {

using xalanc::DOMStringHelper;
using xalanc::FormatterListener;
using xalanc::XalanDOMString;

constexpr double kHuge = 1e80;

XalanDOMString& (*libraryToString)(double, XalanDOMString&) = nullptr;
void (*libraryToCharacters)(double, FormatterListener&, DOMStringHelper::MemberFunctionPtr) = nullptr;

bool isHuge(double number)
{
    // NaN and the infinities go to the library.
    return std::isfinite(number) && std::fabs(number) >= kHuge;
}

std::u16string digitsOf(double huge)
{
    // Gives plain digits without exponent or fraction: 1e80 becomes 81 digits.
    return xslt::toUtf16(formatText("%.0f", huge));
}

/// `signature` is the mangled name after the library's namespace.
template <class Function>
void findInLibrary(Function*& function, const char* signature)
{
    constexpr std::string_view kNamespace = NAME_OF(XALAN_CPP_NAMESPACE);
    // Mangled names put the length before each part: a namespace `abc` would give "_ZN3abc" and
    // then the signature.
    const std::string symbol = formatText("_ZN%zu%s%s", kNamespace.size(), kNamespace.data(), signature);
    // `RTLD_NEXT` looks in the objects after this one. An ordinary lookup could find the wrappers
    // below, which would then call themselves.
    function = reinterpret_cast<Function*>(dlsym(RTLD_NEXT, symbol.c_str()));
    FRAG_ASSERT(function != nullptr);
}

} // namespace

void xslt::wrapNumberPrinting()
{
    findInLibrary(libraryToString, "17NumberToDOMStringEdRNS_14XalanDOMStringE");
    findInLibrary(libraryToCharacters, "15DOMStringHelper18NumberToCharactersEdRNS_17FormatterListenerEMS1_FvPKDsmE");
}

namespace XALAN_CPP_NAMESPACE {

[[gnu::visibility("default")]] XalanDOMString& NumberToDOMString(double number, XalanDOMString& result)
{
    return isHuge(number) ? result.append(digitsOf(number).c_str()) : libraryToString(number, result);
}

[[gnu::visibility("default")]] void DOMStringHelper::NumberToCharacters(double number, FormatterListener& listener,
                                                                        MemberFunctionPtr write)
{
    if (!isHuge(number))
        return libraryToCharacters(number, listener, write);
    const std::u16string digits = digitsOf(number);
    (listener.*write)(digits.c_str(), digits.size());
}

} // namespace XALAN_CPP_NAMESPACE
