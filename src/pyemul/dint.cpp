#include "pyemul/dint.h"

#include "common/util/int32.h"
#include "pyemul/dstring.h"
#include "pyemul/repr_writer.h"
#include "utils/text/ascii.h"

#include <string>

namespace {

constexpr int32_t kShiftMask = 31;

} // namespace

Ref<DInt> DInt::newDInt(int64_t value)
{
    return Ref<DInt>::adopt(new DInt(wrapToInt32(value)));
}

Ref<DInt> DInt::coerceToDInt(DObject* value)
{
    if (const DInt* number = asDIntOrNull(value))
        return newDInt(number->m_value);
    const std::string_view text = ascii::upToNul(textOf(value));
    const ascii::ParsedInt parsed = ascii::parseInt32(text);
    return parsed.length != 0 && parsed.length == text.size() ? newDInt(parsed.value) : nullptr;
}

Ref<DInt> DInt::negative() const
{
    return newDInt(-wide());
}

Ref<DInt> DInt::invert() const
{
    return newDInt(~m_value);
}

Ref<DInt> DInt::add(const DInt* right) const
{
    return newDInt(wide() + right->m_value);
}

Ref<DInt> DInt::subtract(const DInt* right) const
{
    return newDInt(wide() - right->m_value);
}

Ref<DInt> DInt::multiply(const DInt* right) const
{
    return newDInt(wide() * right->m_value);
}

Ref<DInt> DInt::divide(const DInt* right) const
{
    return right->m_value == 0 ? nullptr : newDInt(wide() / right->m_value);
}

Ref<DInt> DInt::remainder(const DInt* right) const
{
    return right->m_value == 0 ? nullptr : newDInt(wide() % right->m_value);
}

Ref<DInt> DInt::x_and(const DInt* right) const
{
    return newDInt(m_value & right->m_value);
}

Ref<DInt> DInt::x_or(const DInt* right) const
{
    return newDInt(m_value | right->m_value);
}

Ref<DInt> DInt::x_xor(const DInt* right) const
{
    return newDInt(m_value ^ right->m_value);
}

Ref<DInt> DInt::lshift(const DInt* right) const
{
    return newDInt(static_cast<uint32_t>(m_value) << (right->m_value & kShiftMask));
}

Ref<DInt> DInt::rshift(const DInt* right) const
{
    return newDInt(m_value >> (right->m_value & kShiftMask));
}

int DInt::cmp(DObject* other) const
{
    const DInt* right = asDIntOrNull(other);
    if (!right || right == Py_None || this == Py_None)
        return -1;
    return saturateToInt32(wide() - right->m_value);
}

bool DInt::writeRepr(ReprWriter& out)
{
    return out.write(this == Py_None ? "None" : std::to_string(m_value));
}
