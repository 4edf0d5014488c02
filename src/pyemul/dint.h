#pragma once

#include "pyemul/dobject.h"
#include "utils/allocators/pooled_object.h"

/// A signed 32-bit integer. All arithmetic wraps; no operand may be null.
class DInt final : public DObject, public VCX::PooledObject<DInt> {
public:
    /// Keeps the low 32 bits. Never null.
    static Ref<DInt> newDInt(int64_t value);

    /// A new integer from an integer (0 from `Py_None`), or from a string that holds white space, a decimal number and
    /// nothing more; the number saturates. Null for anything else.
    static Ref<DInt> coerceToDInt(DObject* value);

    int32_t asLong() const { return m_value; }

    Ref<DInt> negative() const;
    Ref<DInt> invert() const;
    Ref<DInt> add(const DInt* right) const;
    Ref<DInt> subtract(const DInt* right) const;
    Ref<DInt> multiply(const DInt* right) const;
    /// These two truncate toward zero, and give null for a divisor of 0.
    Ref<DInt> divide(const DInt* right) const;
    Ref<DInt> remainder(const DInt* right) const;
    Ref<DInt> x_and(const DInt* right) const;
    Ref<DInt> x_or(const DInt* right) const;
    Ref<DInt> x_xor(const DInt* right) const;
    /// These two use the low five bits of `right`.
    Ref<DInt> lshift(const DInt* right) const;
    Ref<DInt> rshift(const DInt* right) const;

    bool isTrue() const override { return m_value != 0; }
    /// -1 when either side is `Py_None`.
    int cmp(DObject* other) const override;
    int32_t computeHash() const override { return usableHash(m_value); }
    DInt* asDInt() override { return this; }

private:
    explicit DInt(int32_t value)
        : DObject(Type::Int)
        , m_value(value)
    {
    }

    bool writeRepr(ReprWriter& out) override;
    int64_t wide() const { return m_value; }

    const int32_t m_value;
};
