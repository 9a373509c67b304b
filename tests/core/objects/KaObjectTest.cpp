#include "core/objects/KaFlag.h"
#include "core/objects/KaListnode.h"
#include "core/objects/Link.h"
#include "core/objects/TKaFlagListnode.h"
#include "core/objects/TKaListHeader.h"

#include <gtest/gtest.h>

#include <cstdint>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace object_test {
namespace {

TEST(KaObject, CompareIsNegativeWhenThisIdIsGreater)
{
    struct Case {
        unsigned int id;
        unsigned int other;
        int expected;
    };
    const Case cases[] = {
        {9, 5, -1}, {3, 5, 1}, {5, 5, 0}, {0x80000000u, 1, -1}, {1, 0x80000000u, 1}, {0xFFFFFFFFu, 0, -1},
    };
    for (const Case& c : cases) {
        const KaObject object(c.id);
        const KaObject other(c.other);
        EXPECT_EQ(object.Compare(c.other), c.expected) << c.id << " vs " << c.other;
        EXPECT_EQ(object.Compare(&other), c.expected);
        const KaListnode otherNode(c.other);
        EXPECT_EQ(KaListnode(c.id).Compare(&otherNode), c.expected);
    }
}

TEST(KaObject, IdAndName)
{
    KaObject object(7, L"Punkt");
    object.SetName(static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(object.GetName().empty());
    object.SetName(L"\u00C4");
    EXPECT_EQ(object.GetName(), L"\u00C4");

    object.SetId(0xFFFFFFFEu);
    object.OffsetId(3);
    EXPECT_EQ(object.GetId(), 1u);

    const KaObject copy(object);
    EXPECT_EQ(copy.GetId(), 1u);
    EXPECT_EQ(copy.GetName(), L"\u00C4");
    EXPECT_EQ(KaObject(L"x").GetId(), 0u);
}

TEST(KaBaseListnode, CompareIsAlwaysOne)
{
    const KaBaseListnode node;
    EXPECT_EQ(node.Compare(nullptr), 1);
    EXPECT_EQ(node.Compare(&node), 1);
}

TEST(KaListnode, CopyIsUnlinkedAndAssignmentKeepsTheLinks)
{
    TKaListHeader<KaListnode> list;
    KaListnode* first = list.Add(new KaListnode(1, L"eins"));
    KaListnode* second = list.Add(new KaListnode(2, L"zwei"));

    const KaListnode copy(*first);
    EXPECT_EQ(copy.GetId(), 1u);
    EXPECT_EQ(copy.GetName(), L"eins");
    EXPECT_EQ(copy.NextConst(), nullptr);

    *first = KaListnode(5, L"f\u00FCnf");
    EXPECT_EQ(first->GetId(), 5u);
    EXPECT_EQ(first->Next(), second);
    EXPECT_EQ(second->Previous(), first);
}

class Handler : public KaListnode {
public:
    std::int32_t Twice(void* argument) { return 2 * *static_cast<std::int32_t*>(argument) + static_cast<std::int32_t>(GetId()); }
};

TEST(Link, CallsTheBoundMemberFunction)
{
    Handler handler;
    handler.SetId(1);
    std::int32_t value = 20;

    const Link link(&handler, &Handler::Twice);
    EXPECT_EQ(link.IsSet(), 1);
    EXPECT_EQ(!link, 0);
    EXPECT_EQ(link.Call(&value), 41);

    Link copy;
    EXPECT_EQ(copy.Call(&value), 0);
    copy = link;
    EXPECT_EQ(copy.Call(&value), 41);

    const Link noFunction(static_cast<LinkHdl*>(&handler), nullptr);
    EXPECT_EQ(noFunction.IsSet(), 0);
    EXPECT_EQ(!noFunction, 1);
    EXPECT_EQ(noFunction.Call(&value), 0);
    EXPECT_EQ(Link().IsSet(), 0);
}

TEST(KaFlag, OperationsReturnTheNewWord)
{
    KaFlag flag;
    EXPECT_EQ(flag.GetFlag(), 0);
    flag.SetFlag(0x4);
    EXPECT_EQ(flag.SetFlag(0x5), 0x5);
    EXPECT_EQ(flag.ClearFlag(0x4), 0x1);
    EXPECT_EQ(flag.ToggleFlag(0x3), 0x2);
    EXPECT_EQ(flag.IsFlagSet(0x1), 0);
    EXPECT_EQ(flag.IsFlagSet(0x6), 0x2);
    EXPECT_EQ(flag.SetFlag(static_cast<int>(0x80000000u)), static_cast<int>(0x80000002u));

    KaFlag copy(flag);
    EXPECT_EQ(copy.GetFlag(), flag.GetFlag());
}

class FlagNode : public TKaFlagListnode<FlagNode> {
public:
    FlagNode(unsigned int id, int flags) : TKaFlagListnode(id) { SetFlag(flags); }
};

TEST(TKaFlagListnode, WalksOnlyNodesWithAMaskBit)
{
    TKaListHeader<FlagNode> list;
    for (auto [id, flags] : {std::pair{1u, 0x1}, {2u, 0x2}, {3u, 0x3}, {4u, 0x0}, {5u, 0x2}})
        list.Add(new FlagNode(id, flags));
    FlagNode* first = list.First();

    auto id = [](const FlagNode* node) { return node ? node->GetId() : 0u; };
    EXPECT_EQ(id(first->First(0x1)), 1u);
    EXPECT_EQ(id(first->First(0x2)), 2u);
    EXPECT_EQ(id(first->First(0x8)), 0u);
    EXPECT_EQ(id(first->Next(0x1)), 3u);
    EXPECT_EQ(id(first->Next(0)), 0u);
    EXPECT_EQ(id(list.Find(3u)->Next(0x2)), 5u);
    EXPECT_EQ(id(list.Last()->Previous(0x1)), 3u);
    EXPECT_EQ(id(list.Last()->Previous(0x4)), 0u);
    EXPECT_EQ(id(first->Next()), 2u);
    EXPECT_EQ(id(list.Last()->PreviousConst()), 4u);
}

} // namespace
} // namespace object_test
