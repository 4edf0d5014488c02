#pragma once

#include "pyemul/dobject.h"
#include "utils/allocators/pooled_object.h"

/// What `$xrange` returns. It prints and tests for truth, but has no items.
class DRange final : public DObject, public VCX::PooledObject<DRange> {
public:
    static Ref<DRange> newDRange(int32_t start, int32_t step, int32_t length, int32_t repetitions);

    bool isTrue() const override { return m_length != 0; }

private:
    DRange(int32_t start, int32_t step, int32_t length, int32_t repetitions);

    bool writeRepr(ReprWriter& out) override;

    const int32_t m_start;
    const int32_t m_step;
    const int32_t m_length;
    const int32_t m_repetitions;
};
