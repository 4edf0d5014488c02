#pragma once

// A chained hash table that keeps its own copies of byte-string keys and values, in memory from `secure_malloc`.
// It doubles when it holds as many entries as buckets and halves when a quarter full. It has no lock. Running out of
// memory ends the process. A view or an iterator lasts until the table is next changed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct omb_hash_table;
struct omb_hash_entry;

/// Returns the bucket of `key`, below `bucketCount`.
using omb_hash_function = uint32_t (*)(std::string_view key, uint32_t bucketCount);

void omb_hash_free(omb_hash_table* table);

struct OmbHashDeleter {
    void operator()(omb_hash_table* table) const { omb_hash_free(table); }
};
using OmbHash = std::unique_ptr<omb_hash_table, OmbHashDeleter>;

/// A null `hash` means the built-in one. The table never shrinks below `bucketCount`, which is at least 1.
OmbHash omb_hash_new(omb_hash_function hash, uint32_t bucketCount);
void omb_hash_clear(omb_hash_table& table);
uint32_t omb_hash_size(const omb_hash_table& table);
uint32_t omb_hash_bucket_count(const omb_hash_table& table);

/// Adds the pair, or replaces the value of an existing key.
void omb_hash_insert(omb_hash_table& table, std::string_view key, std::string_view value);
void omb_hash_remove(omb_hash_table& table, std::string_view key);

std::optional<std::string_view> omb_hash_find(const omb_hash_table& table, std::string_view key);
/// A copy of at most `limit` bytes of the value.
std::optional<std::string> omb_hash_find_dup(const omb_hash_table& table, std::string_view key,
                                             std::size_t limit = std::string::npos);
/// Copies as much of the value as fits and returns its full length; 0 for an absent key.
std::size_t omb_hash_find_copy(const omb_hash_table& table, std::string_view key, std::span<char> buffer);

/// Visits the buckets in order, and in each the newest entry first.
struct omb_hash_iter {
    const omb_hash_table* table;
    uint32_t nextBucket;
    const omb_hash_entry* entry;
};

omb_hash_iter omb_hash_begin(const omb_hash_table& table);
bool omb_hash_is_end(const omb_hash_iter& iterator);
void omb_hash_next(omb_hash_iter& iterator);
/// Empty at the end.
std::string_view omb_hash_key(const omb_hash_iter& iterator);
std::string_view omb_hash_value(const omb_hash_iter& iterator);
/// As `omb_hash_find_copy`.
std::size_t omb_hash_key_copy(const omb_hash_iter& iterator, std::span<char> buffer);
std::size_t omb_hash_value_copy(const omb_hash_iter& iterator, std::span<char> buffer);
