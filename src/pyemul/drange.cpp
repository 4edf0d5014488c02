#include "pyemul/drange.h"

#include "common/util/int32.h"
#include "pyemul/repr_writer.h"
#include "utils/text/format.h"

DRange::DRange(int32_t start, int32_t step, int32_t length, int32_t repetitions)
    : DObject(Type::Range)
    , m_start(start)
    , m_step(step)
    , m_length(length)
    , m_repetitions(repetitions)
{
}

Ref<DRange> DRange::newDRange(int32_t start, int32_t step, int32_t length, int32_t repetitions)
{
    return Ref<DRange>::adopt(new DRange(start, step, length, repetitions));
}

bool DRange::writeRepr(ReprWriter& out)
{
    const int32_t end = wrapToInt32(m_start + int64_t{m_step} * m_length);
    std::string text;
    if (m_step != 1)
        text = formatText("xrange(%d, %d, %d)", m_start, end, m_step);
    else if (m_start != 0)
        text = formatText("xrange(%d, %d)", m_start, end);
    else
        text = formatText("xrange(%d)", m_length);
    return out.write(m_repetitions == 1 ? text : formatText("(%s * %d)", text.c_str(), m_repetitions));
}
