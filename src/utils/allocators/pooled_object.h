#pragma once

#include "common/util/immortal.h"
#include "utils/allocators/object_pool.h"

#include <cstddef>
#include <string>
#include <typeinfo>

namespace VCX {

/// Gives `T` pools of its own: `class T : public VCX::PooledObject<T>`, then `std::make_unique<T>()` as ever.
///
/// Any thread may create or delete. A subclass of another size is served by the global allocator, provided that it is
/// deleted through a virtual destructor. A subclass that wants its own pools derives from this template again and
/// picks its operators with `using PooledObject<Subclass>::operator new`, and likewise `operator delete`.
template <class T>
class PooledObject {
public:
    static void* operator new(std::size_t size)
    {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        return mempool().allocate(size);
    }

    static void operator delete(void* object, std::size_t size) { mempool().release(object, size); }

    /// The pools of the class, made and registered on first use.
    static ClassPools& mempool()
    {
        static Immortal<ClassPools> pools(typeid(T).name(), sizeof(T));
        return *pools;
    }

    static std::string printStats() { return mempool().printStats(); }
};

} // namespace VCX
