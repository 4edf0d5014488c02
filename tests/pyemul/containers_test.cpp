/*
 * Checks the lists and dictionaries of the Python emulation: slicing and changes in place,
 * iteration order, key equality, deep and circular nesting, and the size ceiling. Values are
 * mostly compared through their printed form, and a tracer object counts releases to show that
 * nested or circular structures are really freed. Two tests use 200,000 elements so that slow or
 * recursive handling would show.
 */
#include "common/util/int32.h"
#include "pyemul/container_registry.h"
#include "pyemul/python.h"
#include "pyemul/string_functions.h"
#include "support/value_literals.h"

#include <functional>

using namespace Python;

namespace {

using Containers = ValueTest;

// Stores each key as its own value, so a lookup can be checked against the key itself.
Ref<DDict> setOf(std::initializer_list<Value> keys)
{
    Ref<DDict> dict = Dict_New();
    for (const Value& key : keys)
        dict->setItem(key.get(), key.get());
    return dict;
}

/// A value that counts its own release.
Value tracer(int& releases)
{
    // The counter is held by address and must outlive the value, which is why the tests declare it
    // first.
    return DCObject::newDCObject(&releases, [](void* count) { ++*static_cast<int*>(count); });
}

} // namespace

TEST_F(Containers, ListsSliceFromEitherEndAndChangeInPlace)
{
    const Ref<DList> list = listOf({1, 2, 3});
    // A negative start counts from the end: -2 in a list of three is index 1, and the end 99 is
    // cut to 3.
    EXPECT_EQ(printed(list->getSlice(-2, 99)), "[2, 3]");
    EXPECT_EQ(printed(list->getSlice(2, 1)), "[]");
    EXPECT_EQ(printed(list->getSlice(-5, -4)), "[]");

    const Value item = "x";
    EXPECT_EQ(list->setItem(3, item), -1);
    // A refused item is not held on to, so its count is still 1.
    EXPECT_EQ(item->getRefCount(), 1);
    EXPECT_EQ(list->setItem(2, item), 0);
    EXPECT_EQ(list->delItem(0), 0);
    // Unlike a slice, a deletion does not count negative positions from the end.
    EXPECT_EQ(list->delItem(-1), -1);
    EXPECT_EQ(List_Append(list.get(), nullptr), -1);
    EXPECT_EQ(printed(list), "[2, 'x']");
}

TEST_F(Containers, DictionariesIterateByBucketThenByInsertion)
{
    EXPECT_EQ(Value("a")->hash(), -468864544);
    // The order follows the hashes and not the insertion, and page scripts can see it, so a change
    // to the hash or to the number of buckets breaks this line.
    EXPECT_EQ(printed(setOf({"a", "b", "c", "id", "name"})->getKeys()), "['name', 'a', 'id', 'c', 'b']");

    const Ref<DDict> dict = setOf({9, kInt32Min, 22, -1, 2, 1, 42});
    // The order fits 20 buckets: 1 comes first, then 22, -1, 2 and 42 share a bucket in the order
    // they were inserted, then come the smallest integer and 9.
    EXPECT_EQ(printed(dict->getKeys()), "[1, 22, -1, 2, 42, -2147483648, 9]");
    for (const Value key : {42, 22, 2})
        EXPECT_EQ(dict->delItem(key.get()), 0);
    // A deleted key that returns goes to the end of its bucket, so 22 now follows -1. Overwriting
    // -1 changes the value and keeps its place.
    dict->setItem(Value(22).get(), Value("back").get());
    dict->setItem(Value(-1).get(), Value("kept").get());
    EXPECT_EQ(printed(dict->copy()), "{1: 1, -1: 'kept', 22: 'back', -2147483648: -2147483648, 9: 9}");
    EXPECT_EQ(printed(setOf({2, 1})->getItems()), "[(1, 1), (2, 2)]");
}

TEST_F(Containers, KeysMatchAlikeInSmallAndLargeDictionaries)
{
    // The same checks run with 8 and with 1008 entries, so a lookup that changes its method with
    // size has to give the same answers.
    for (const int padding : {0, 1000}) {
        const Value list = listOf({});
        const Ref<DDict> dict = setOf({"1", 1, -1, -2, 0, noneRef(), noneRef(), list});
        for (int key = 0; key < padding; ++key)
            dict->setItemString("pad" + std::to_string(key), Py_None);

        // None equals no key, not even None, so both of them count among the 8 and neither can be
        // looked up. A list is found by identity, and another empty list is not the same key.
        EXPECT_EQ(dict->getSize(), 8 + padding);
        for (const Value& key : {Value("1"), Value(1), Value(-1), Value(-2), list})
            EXPECT_EQ(printed(dict->getObjItem(key.get())), printed(key));
        EXPECT_EQ(dict->getItem(Py_None), nullptr);
        EXPECT_EQ(dict->getItem(listOf({}).get()), nullptr);
        EXPECT_EQ(dict->delItemString("1"), 0);
        EXPECT_EQ(dict->delItemString("1"), -1);
    }
}

TEST_F(Containers, ManyKeysOfOneBucketStayInOrder)
{
    constexpr int kKeys = 200'000;
    const Ref<DDict> dict = Dict_New();
    // Multiples of 20 all fall into one bucket. Walking it for each insertion would take some 20
    // billion steps.
    for (int index = 0; index < kKeys; ++index)
        dict->setItem(Value(index * 20).get(), Py_None);

    const Ref<DDict> copy = dict->copy();
    int position = 0;
    // The copy is walked while the original shrinks, so deletions cannot disturb the iteration.
    // The position has already moved on when next returns: the first key, 0, is seen at position
    // 1.
    for (DObject* key = nullptr; copy->next(&position, &key, nullptr);) {
        ASSERT_EQ(Int_AsLong(key), (position - 1) * 20);
        ASSERT_EQ(dict->delItem(key), 0);
    }
    EXPECT_EQ(position, kKeys);
    EXPECT_FALSE(dict->isTrue());
}

TEST_F(Containers, DeepNestingPrintsShortAndIsReleased)
{
    int releases = 0;
    Value nest = tracer(releases);
    // The inner half are dictionaries that hold the previous one as both key and value, the outer
    // half are lists. Printing stops after 200 levels, and a release that called itself for each
    // level could exhaust the stack.
    for (int depth = 0; depth < 200'000; ++depth)
        nest = depth < 100'000 ? Value(setOf({nest})) : Value(listOf({nest}));
    EXPECT_EQ(printed(nest), std::string(200, '[') + "[...]" + std::string(200, ']'));
    nest.reset();
    EXPECT_EQ(releases, 1);
}

TEST_F(Containers, CirclesPrintAsDotsAndEndWithTheirRegistry)
{
    int releases = 0;
    {
        // Declared before the values, the registry is destroyed after them. By then only the
        // circles keep their members alive, and the registry has to break them.
        ContainerRegistry registry;
        const Value list = listOf({0, 0});
        const Value dict = Dict_New();
        const Value keyedBySelf = Dict_New();
        EXPECT_TRUE(registry.assignItem(list.get(), Value(0).get(), dict.get()));
        EXPECT_TRUE(registry.assignItem(dict.get(), Value("l").get(), list.get()));
        EXPECT_EQ(printed(list), "[{'l': [...]}, 0]");
        EXPECT_EQ(printed(dict), "{'l': [{...}, 0]}");

        // Index 2 is past the end of a list of two, and a text is not taken as an index.
        EXPECT_FALSE(registry.assignItem(list.get(), Value(2).get(), dict.get()));
        EXPECT_FALSE(registry.assignItem(list.get(), Value("1").get(), dict.get()));
        registry.assignItem(list.get(), Value(1).get(), tracer(releases).get());
        // A dictionary that is its own key is a circle too, here with a tracer as the value.
        registry.assignItem(keyedBySelf.get(), keyedBySelf.get(), tracer(releases).get());
        EXPECT_EQ(releases, 0);
    }
    EXPECT_EQ(releases, 2);
}

TEST_F(Containers, AWatchTellsTheCeilingFromOtherFailures)
{
    using namespace VCX::ESI::Functions;
    const Value megabyte = std::string(1 << 20, 'x');
    // 64 copies of 1 MiB are the largest text allowed: this one succeeds, and a single byte more
    // fails below.
    const Value full = Number_Multiply(megabyte.get(), Value(64).get());
    const Value fullList = List_New(SizeCeiling::kMaxItems);
    ASSERT_TRUE(full && fullList);
    // A hundred doublings take about a hundred small lists in memory, but printed in full they
    // would repeat the megabyte 2^100 times.
    Value doubled = listOf({megabyte});
    for (int depth = 0; depth < 100; ++depth)
        doubled = listOf({doubled, doubled});

    const std::pair<const char*, std::function<Ref<DObject>()>> cases[] = {
        {"repeat", [] { return Number_Multiply(Value("ab").get(), Value(kInt32Max).get()); }},
        {"text sum", [&] { return Number_Add(full.get(), Value("x").get()); }},
        {"list sum", [&] { return Number_Add(fullList.get(), listOf({1}).get()); }},
        {"bytes as a list", [&] { return full->asDString()->getList(); }},
        {"replace",
         [&] { return string_replace(Value(std::string(65, 'x')).get(), Value("x").get(), megabyte.get(), -1); }},
        {"join of a list",
         [&] {
             // The separator alone fills the ceiling, so the two letters around it go beyond.
             return string_join(full.get(), listOf({"a", "b"}).get());
         }},
        {"join of a string", [&] { return string_join(megabyte.get(), megabyte.get()); }},
        {"repr", [&] { return doubled->repr(); }},
    };
    for (const auto& [name, operation] : cases) {
        // A new watch for each case, so a ceiling hit earlier does not count. The mismatched sum
        // comes first to show that an ordinary failure leaves the watch untouched.
        const SizeCeiling::Watch watch;
        EXPECT_FALSE(Number_Add(Value("a").get(), Value(1).get()));
        EXPECT_FALSE(watch.reached()) << name;
        EXPECT_FALSE(operation()) << name;
        EXPECT_TRUE(watch.reached()) << name;
    }
    EXPECT_EQ(List_Append(fullList.get(), Py_None), -1);
}
