#include "utils/containers/omb_list.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

struct Letter : OmbNode {
    explicit Letter(char letter)
        : value(letter)
    {
    }
    char value;
};

/// Also checks that the backward links, the cursor and the count agree with the forward links.
std::string spell(OmbList& list)
{
    std::string forward;
    for (const Letter& letter : list.nodes<Letter>())
        forward += letter.value;
    std::string backward;
    for (OmbNode* node = list.tail(); node; node = node->previousNode())
        backward.insert(0, 1, static_cast<Letter*>(node)->value);
    std::string byCursor;
    for (list.first(); !list.isDone(); list.advance())
        byCursor += static_cast<Letter*>(list.iterRetrieve())->value;

    EXPECT_EQ(backward, forward);
    EXPECT_EQ(byCursor, forward);
    EXPECT_EQ(list.length(), std::ssize(forward));
    return forward;
}

} // namespace

TEST(OmbList, KeepsItsLinksThroughEveryOperation)
{
    Letter a('a'), b('b'), c('c'), d('d');
    OmbList list;
    EXPECT_EQ(list.removeFrontNoLock(), nullptr);
    list.append(&b);
    list.addFrontNoLock(&a);
    list.append(&c);
    EXPECT_FALSE(list.removeNoLock(&d));
    EXPECT_EQ(list.split(4), nullptr);
    EXPECT_EQ(spell(list), "abc");

    OmbList other;
    other.addFrontMultiple(list.split(2), 2);
    other.append(&d);
    EXPECT_EQ(spell(list), "c");
    list.addFrontMultiple(other.split(3), 3);
    EXPECT_EQ(spell(other), "");
    EXPECT_EQ(spell(list), "abdc");

    EXPECT_TRUE(list.removeNoLock(&b));
    EXPECT_EQ(list.removeTailNoLock(), &c);
    EXPECT_EQ(spell(list), "ad");
    for (OmbNode& node : list.nodes())
        list.removeNoLock(&node);
    EXPECT_EQ(spell(list), "");
}

TEST(OmbList, ALockedListTakesAppendsFromManyThreads)
{
    std::mutex shared;
    EXPECT_EQ(OmbList(true, &shared).mutex(), &shared);
    EXPECT_EQ(OmbList(false, &shared).mutex(), nullptr);

    auto list = std::make_unique<OmbList>(true);
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i)
                list->append(new Letter('x'));
        });
    }
    threads.clear();
    EXPECT_EQ(spell(*list), std::string(4000, 'x'));
    OmbList::deepFree(std::move(list));
}
