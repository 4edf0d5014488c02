#include "req_manager/variables/pairs_variable.h"

#include "pyemul/dstring.h"

Ref<DHeader> parsePairs(std::string_view text, char separator, DHeader::Decoder decoder)
{
    Ref<DHeader> pairs = DHeader::newDHeader(separator, decoder);
    pairs->addPairsList(text);
    return pairs->getSize() > 0 ? pairs : nullptr;
}

Ref<DObject> parseFormText(std::string_view text, DHeader::Decoder decoder)
{
    if (Ref<DHeader> pairs = text.find('=') != text.npos ? parsePairs(text, '&', decoder) : nullptr)
        return pairs;
    return DString::newDString(text);
}
