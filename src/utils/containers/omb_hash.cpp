#include "utils/containers/omb_hash.h"

#include "common/util/invariant.h"
#include "utils/allocators/secure_allocation.h"

#include <algorithm>
#include <malloc.h>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kResizeFactor = 2;
constexpr uint32_t kBucketsPerEntryToShrink = 4;

void* orDie(void* block, const char* allocator)
{
    if (block)
        return block;
    std::fprintf(stderr, "FATAL: __aalloc_%s failed; aborting...\n", allocator);
    malloc_stats();
    std::abort();
}

template <class T>
struct SecureAllocator {
    using value_type = T;

    SecureAllocator() = default;
    template <class U>
    SecureAllocator(SecureAllocator<U>)
    {
    }

    T* allocate(std::size_t count) { return static_cast<T*>(orDie(secure_malloc(count * sizeof(T)), "secure_malloc")); }
    void deallocate(T* block, std::size_t) { secure_free(block); }
    bool operator==(const SecureAllocator&) const = default;
};

using Bytes = std::basic_string<char, std::char_traits<char>, SecureAllocator<char>>;
using Buckets = std::vector<omb_hash_entry*, SecureAllocator<omb_hash_entry*>>;

template <class T>
void destroy(T* object)
{
    std::destroy_at(object);
    secure_free(object);
}

/// The exclusive or of the key's little-endian 32-bit words.
uint32_t builtInHash(std::string_view key, uint32_t bucketCount)
{
    uint32_t sum = 0;
    for (std::size_t at = 0; at < key.size(); ++at)
        sum ^= uint32_t{static_cast<unsigned char>(key[at])} << (8 * (at % sizeof sum));
    return sum % bucketCount;
}

std::size_t copyInto(std::span<char> buffer, std::string_view bytes)
{
    bytes.copy(buffer.data(), buffer.size());
    return bytes.size();
}

} // namespace

struct omb_hash_entry {
    Bytes key;
    Bytes value;
    omb_hash_entry* next = nullptr;
};

struct omb_hash_table {
    omb_hash_function hash;
    uint32_t minBuckets;
    Buckets buckets;
    uint32_t count = 0;

    uint32_t bucketCount() const { return static_cast<uint32_t>(buckets.size()); }
    uint32_t bucketOf(std::string_view key) const { return hash(key, bucketCount()); }

    omb_hash_entry* find(std::string_view key) const
    {
        omb_hash_entry* entry = buckets[bucketOf(key)];
        while (entry && entry->key != key)
            entry = entry->next;
        return entry;
    }

    void link(omb_hash_entry* entry) { entry->next = std::exchange(buckets[bucketOf(entry->key)], entry); }

    void resize(uint32_t newBucketCount)
    {
        for (omb_hash_entry* entry : std::exchange(buckets, Buckets(newBucketCount))) {
            while (entry)
                link(std::exchange(entry, entry->next));
        }
    }
};

OmbHash omb_hash_new(omb_hash_function hash, uint32_t bucketCount)
{
    FRAG_ASSERT(bucketCount > 0);
    void* memory = orDie(secure_calloc(1, sizeof(omb_hash_table)), "secure_calloc");
    return OmbHash(::new (memory) omb_hash_table{hash ? hash : builtInHash, bucketCount, Buckets(bucketCount)});
}

void omb_hash_free(omb_hash_table* table)
{
    omb_hash_clear(*table);
    destroy(table);
}

void omb_hash_clear(omb_hash_table& table)
{
    for (omb_hash_entry*& head : table.buckets) {
        while (head)
            destroy(std::exchange(head, head->next));
    }
    table.count = 0;
}

uint32_t omb_hash_size(const omb_hash_table& table)
{
    return table.count;
}

uint32_t omb_hash_bucket_count(const omb_hash_table& table)
{
    return table.bucketCount();
}

void omb_hash_insert(omb_hash_table& table, std::string_view key, std::string_view value)
{
    if (table.count >= table.bucketCount() && table.bucketCount() <= UINT32_MAX / kResizeFactor)
        table.resize(table.bucketCount() * kResizeFactor);

    if (omb_hash_entry* entry = table.find(key)) {
        entry->value = value;
        return;
    }
    table.link(::new (SecureAllocator<omb_hash_entry>().allocate(1)) omb_hash_entry{Bytes(key), Bytes(value)});
    ++table.count;
}

void omb_hash_remove(omb_hash_table& table, std::string_view key)
{
    omb_hash_entry** link = &table.buckets[table.bucketOf(key)];
    while (*link && (*link)->key != key)
        link = &(*link)->next;
    if (*link) {
        destroy(std::exchange(*link, (*link)->next));
        --table.count;
    }

    if (table.bucketCount() > table.minBuckets && table.count <= table.bucketCount() / kBucketsPerEntryToShrink)
        table.resize(std::max(table.bucketCount() / kResizeFactor, table.minBuckets));
}

std::optional<std::string_view> omb_hash_find(const omb_hash_table& table, std::string_view key)
{
    const omb_hash_entry* entry = table.find(key);
    return entry ? std::optional<std::string_view>(entry->value) : std::nullopt;
}

std::optional<std::string> omb_hash_find_dup(const omb_hash_table& table, std::string_view key, std::size_t limit)
{
    const std::optional<std::string_view> value = omb_hash_find(table, key);
    return value ? std::optional<std::string>(value->substr(0, limit)) : std::nullopt;
}

std::size_t omb_hash_find_copy(const omb_hash_table& table, std::string_view key, std::span<char> buffer)
{
    return copyInto(buffer, omb_hash_find(table, key).value_or(""));
}

omb_hash_iter omb_hash_begin(const omb_hash_table& table)
{
    omb_hash_iter iterator{&table, 0, nullptr};
    omb_hash_next(iterator);
    return iterator;
}

bool omb_hash_is_end(const omb_hash_iter& iterator)
{
    return !iterator.entry;
}

void omb_hash_next(omb_hash_iter& iterator)
{
    if (iterator.entry)
        iterator.entry = iterator.entry->next;
    while (!iterator.entry && iterator.nextBucket < iterator.table->bucketCount())
        iterator.entry = iterator.table->buckets[iterator.nextBucket++];
}

std::string_view omb_hash_key(const omb_hash_iter& iterator)
{
    return iterator.entry ? iterator.entry->key : std::string_view();
}

std::string_view omb_hash_value(const omb_hash_iter& iterator)
{
    return iterator.entry ? iterator.entry->value : std::string_view();
}

std::size_t omb_hash_key_copy(const omb_hash_iter& iterator, std::span<char> buffer)
{
    return copyInto(buffer, omb_hash_key(iterator));
}

std::size_t omb_hash_value_copy(const omb_hash_iter& iterator, std::span<char> buffer)
{
    return copyInto(buffer, omb_hash_value(iterator));
}
