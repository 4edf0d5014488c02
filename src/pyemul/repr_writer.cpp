/*
 * Appends pieces to a printed form; a piece that would pass the text ceiling is refused whole.
 */
#include "pyemul/repr_writer.h"

#include "pyemul/size_ceiling.h"

bool ReprWriter::write(std::string_view text)
{
    if (!SizeCeiling::admitsText(m_text.size() + text.size()))
        return false;
    m_text += text;
    return true;
}

bool ReprWriter::writeValue(DObject* value)
{
    return value ? value->writeRepr(*this) : write("<NULL>");
}
