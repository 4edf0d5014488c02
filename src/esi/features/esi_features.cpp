/*
 * Translates the constructs that a parser has met into feature bits, and writes those bits as
 * HTML. Both tables come from the same lists as the `Code` enum, so names and codes stay in step.
 */
#include "esi/features/esi_features.h"

#include "markup/syntax/constructs.h"

#include <ostream>
#include <utility>

namespace VCX::ESI {
namespace {

#define ESI_FEATURE_NAME(name) #name,
constexpr const char* esiFeatureNames[] = {ESI_LANGUAGE_FEATURES(ESI_FEATURE_NAME)
                                               ESI_FUNCTION_FEATURES(ESI_FEATURE_NAME) "Last"};

// Each name in the language list must also be an enumerator of `markup::Construct`, or this table
// does not compile.
#define ESI_FEATURE_OF_CONSTRUCT(name) {markup::Construct::name, ESIFeatures::Code::name},
constexpr std::pair<markup::Construct, ESIFeatures::Code> kCodesOfConstructs[] = {
    ESI_LANGUAGE_FEATURES(ESI_FEATURE_OF_CONSTRUCT)};

} // namespace

void ESIFeatures::add(const markup::ConstructSet& constructs)
{
    for (const auto& [construct, code] : kCodesOfConstructs) {
        if (constructs.has(construct))
            set(code);
    }
}

void ESIFeatures::dump(std::ostream& out) const
{
    const auto writeTable = [&](bool used) {
        out << "<table border=\"1\">\n";
        for (std::size_t code = 0; code < kCount; ++code) {
            if (m_bits[code] == used)
                out << "<tr><td>" << esiFeatureNames[code] << "</td><td>" << (used ? '1' : '0') << "</td></tr>\n";
        }
        out << "</table>\n";
    };
    // The report closes a `pre` element and opens one again at the end, so it has to be written
    // inside one.
    out << "</pre>\nFeatures used:\n";
    writeTable(/* used */ true);
    out << "<br><br>Features unused:\n";
    writeTable(/* used */ false);
    out << "<pre>\n";
}

} // namespace VCX::ESI
