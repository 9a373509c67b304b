/*
 * Exercises a linked list that owns its nodes and tells attached observers about changes, together
 * with its silent base list and an index from ids to nodes. ListTest connects two lists, a
 * recorder for each and the node deletions to one log, so assertions cover the order of events and
 * deletions and not just their number. Rows of kEventCases run through ListEvents: fill, clear the
 * log, operate, then compare the events and the ids walked in both directions. A node taken out of
 * a list belongs to the caller, who must delete it or give it to another list.
 */
#include "EventLog.h"

#include "core/objects/KaSortHelper.h"
#include "core/objects/TKaListHeader.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using List = TKaListHeader<TestNode>;

// Takes the base list type, so it serves the notifying lists as well as the plain one. Next() does
// not return a TestNode pointer, hence the unchecked cast.
std::vector<unsigned int> ListIds(const TKaBaseListHeader<TestNode>& list)
{
    std::vector<unsigned int> ids;
    for (TestNode* node = list.First(); node; node = static_cast<TestNode*>(node->Next()))
        ids.push_back(node->GetId());
    return ids;
}

// Walks backwards, so that a broken prev chain shows.
std::vector<unsigned int> IdsBackwards(const TKaBaseListHeader<TestNode>& list)
{
    // Each id goes to the front, so an intact chain gives the same order as ListIds.
    std::vector<unsigned int> ids;
    for (TestNode* node = list.Last(); node; node = static_cast<TestNode*>(node->Previous()))
        ids.insert(ids.begin(), node->GetId());
    return ids;
}

// Shows the order of nodes whose ids are equal, which ListIds cannot. A node without a name
// appears as its id, such as "10".
std::vector<std::string> Names(const List& list)
{
    std::vector<std::string> names;
    for (TestNode* node = list.First(); node; node = static_cast<TestNode*>(node->Next()))
        names.push_back(Label(node));
    return names;
}

// The list takes ownership of the new nodes and sends an added event for each one if it has
// observers.
void Fill(List& list, const std::vector<unsigned int>& ids)
{
    for (unsigned int id : ids)
        list.Add(new TestNode(id));
}

// Two lists, each with a recording observer ("A " and "B "), and the node deletions, all in one log.
class ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestNode::deletions = &log;
        recorderA.SetNotifyParent(&a);
        recorderB.SetNotifyParent(&b);
    }
    // Silences and empties the lists while the deletion log is still set, then resets that static
    // pointer, because it would otherwise outlive the log it points to.
    void TearDown() override
    {
        a.SetNotify(false);
        b.SetNotify(false);
        a.Destroy();
        b.Destroy();
        TestNode::deletions = nullptr;
    }

    // Fills the lists without recording.
    void Start(const std::vector<unsigned int>& idsA, const std::vector<unsigned int>& idsB = {})
    {
        Fill(a, idsA);
        Fill(b, idsB);
        // The fills do send events; clearing afterwards leaves only what the operation under test
        // causes.
        log.clear();
    }

    // Members are destroyed in reverse order, so the recorders go before the lists they observe,
    // and the log they write to goes last.
    Log log;
    List a;
    List b;
    Recorder<TestNode> recorderA{log, "A "};
    Recorder<TestNode> recorderB{log, "B "};
};

// One row of the table: the starting ids of both lists, the operation, the exact log it must
// produce and the ids left in each list.
struct EventCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<unsigned int> a;
    std::vector<unsigned int> b;
    std::function<void(List& a, List& b)> operation;
    Log events;
    std::vector<unsigned int> afterA;
    std::vector<unsigned int> afterB;
};

// Nodes a test takes out of a list are deleted here, after the events are checked.
std::vector<std::unique_ptr<TestNode>> taken;

// Postpones the deletion, because deleting at once would add an entry to the log before it is
// compared. Null, from a subtraction that found nothing, is ignored.
void Take(TestNode* node)
{
    if (node)
        taken.emplace_back(node);
}

// In the events the letter names the list and "-" means that no node was passed. Bulk operations
// send one changed event per affected list instead of one per node, though Swap with both lists
// filled sends two each. A subtraction that finds nothing still reports "removed -". Replace
// deletes the old node before its removed event, which therefore carries none; SortedReplace adds
// the new node first and deletes the old one after the event, which can still name it. Sort puts
// the highest id first, SortById the lowest.
const EventCase kEventCases[] = {
    {"AddNull", {1}, {}, [](List& a, List&) { EXPECT_EQ(a.Add(nullptr), nullptr); }, {}, {1}, {}},
    {"AddPointer", {1}, {}, [](List& a, List&) { a.Add(new TestNode(2)); }, {"A added 2"}, {1, 2}, {}},
    {"InsertBeforeMiddle", {1, 2, 3}, {}, [](List& a, List&) { a.Insert(a.Get(1), new TestNode(9)); },
     {"A added 9"}, {1, 9, 2, 3}, {}},
    {"InsertBeforeFirst", {1, 2}, {}, [](List& a, List&) { a.Insert(a.First(), new TestNode(9)); },
     {"A added 9"}, {9, 1, 2}, {}},
    {"InsertIntoEmpty", {}, {}, [](List& a, List&) { a.Insert(nullptr, new TestNode(9)); }, {"A added 9"},
     {9}, {}},
    {"InsertFirst", {1, 2}, {}, [](List& a, List&) { a.InsertFirst(new TestNode(9)); }, {"A added 9"},
     {9, 1, 2}, {}},
    {"Push", {1}, {}, [](List& a, List&) { a.Push(new TestNode(2)); }, {"A added 2"}, {1, 2}, {}},
    {"SubtractNode", {1, 2, 3}, {}, [](List& a, List&) { Take(a.Subtract(a.Get(1))); }, {"A removed 2"},
     {1, 3}, {}},
    {"SubtractIndex", {1, 2, 3}, {}, [](List& a, List&) { Take(a.Subtract(int{2})); }, {"A removed 3"},
     {1, 2}, {}},
    {"SubtractId", {1, 2, 3}, {}, [](List& a, List&) { Take(a.Subtract(2u)); }, {"A removed 2"}, {1, 3}, {}},
    {"SubtractMissingId", {1}, {}, [](List& a, List&) { EXPECT_EQ(a.Subtract(7u), nullptr); },
     {"A removed -"}, {1}, {}},
    {"SubtractNull", {1}, {}, [](List& a, List&) { a.Subtract(static_cast<TestNode*>(nullptr)); },
     {"A removed -"}, {1}, {}},
    {"SubtractFirst", {1, 2, 3}, {}, [](List& a, List&) { Take(a.SubtractFirst()); }, {"A removed 1"},
     {2, 3}, {}},
    {"SubtractLast", {1, 2, 3}, {}, [](List& a, List&) { Take(a.SubtractLast()); }, {"A removed 3"}, {1, 2},
     {}},
    {"PopEmpty", {}, {}, [](List& a, List&) { EXPECT_EQ(a.Pop(), nullptr); }, {"A removed -"}, {}, {}},
    {"Destroy", {1, 2, 3}, {}, [](List& a, List&) { a.Destroy(); },
     {"deleted 1", "deleted 2", "deleted 3", "A changed -"}, {}, {}},
    {"DestroyEmpty", {}, {}, [](List& a, List&) { a.Destroy(); }, {"A changed -"}, {}, {}},
    {"SubtractAllKeepsNodes", {1, 2}, {},
     [](List& a, List&) {
         // Both pointers must be fetched first, because the emptied list no longer leads to its
         // nodes.
         TestNode* first = a.First();
         TestNode* second = a.Last();
         // Unlinks the nodes without deleting them, so without the two Take calls they would leak.
         a.SubtractAll();
         EXPECT_EQ(first->Next(), nullptr);
         EXPECT_EQ(second->Previous(), nullptr);
         Take(first);
         Take(second);
     },
     {"A changed -"}, {}, {}},
    {"Sort", {1, 3, 2}, {}, [](List& a, List&) { EXPECT_EQ(a.Sort(), 3); }, {"A changed -"}, {3, 2, 1}, {}},
    {"SortEmpty", {}, {}, [](List& a, List&) { EXPECT_EQ(a.Sort(), 0); }, {"A changed -"}, {}, {}},
    {"ReplaceExisting", {1, 2, 3}, {}, [](List& a, List&) { a.Replace(new TestNode(2)); },
     {"deleted 2", "A removed -", "A added 2"}, {1, 2, 3}, {}},
    {"ReplaceNewId", {1, 2}, {}, [](List& a, List&) {
         // Static, because a local node destroyed at the end of the lambda would write its own
         // deletion into the log. Replace receives a reference here and adds a copy, so the
         // returned pointer differs.
         static const TestNode nine(9);
         EXPECT_NE(a.Replace(nine), &nine);
     }, {"A added 9"}, {1, 2, 9}, {}},
    {"SortedReplaceExisting", {3, 2, 1}, {}, [](List& a, List&) { a.SortedReplace(new TestNode(2)); },
     {"A added 2", "A removed 2", "deleted 2"}, {3, 2, 1}, {}},
    {"SortedReplaceNewId", {9, 5}, {}, [](List& a, List&) { a.SortedReplace(new TestNode(7)); },
     {"A added 7"}, {9, 7, 5}, {}},
    {"Move", {1, 2, 3}, {4},
     [](List& a, List& b) {
         // Returns the node that followed the moved one, here 3, so a loop can go on through the
         // list while moving nodes out of it.
         TestNode* next = a.Move(a.Get(1), b);
         EXPECT_EQ(next, a.Last());
     },
     {"A removed 2", "B added 2"}, {1, 3}, {4, 2}},
    {"MoveTo", {1, 2}, {3}, [](List& a, List& b) { a.MoveTo(&b); }, {"B changed -", "A changed -"}, {},
     {3, 1, 2}},
    {"MoveToFromEmpty", {}, {3}, [](List& a, List& b) { a.MoveTo(&b); }, {}, {}, {3}},
    {"Swap", {1, 2, 3}, {}, [](List& a, List& b) { a.Swap(&b); }, {"A changed -", "B changed -"}, {}, {1, 2, 3}},
    {"SwapBothFilled", {1}, {2}, [](List& a, List& b) { a.Swap(&b); },
     {"A changed -", "A changed -", "B changed -", "B changed -"}, {2}, {1}},
    {"CopyTo", {1, 2}, {3}, [](List& a, List& b) { EXPECT_EQ(a.CopyTo(&b), 2); }, {"B changed -"}, {1, 2},
     {3, 1, 2}},
    {"CopyToFromEmpty", {}, {3}, [](List& a, List& b) { EXPECT_EQ(a.CopyTo(&b), 0); }, {}, {}, {3}},
    {"Assign", {1, 2}, {3}, [](List& a, List& b) { b = a; }, {"deleted 3", "B changed -"}, {1, 2}, {1, 2}},
    {"AssignFromEmpty", {}, {3}, [](List& a, List& b) { b = a; }, {"deleted 3", "B changed -"}, {}, {}},
    {"AssignSelf", {1}, {}, [](List& a, List&) { a = a; }, {}, {1}, {}},
    {"AppendCopies", {1, 2}, {3}, [](List& a, List& b) { b += a; }, {"B changed -"}, {1, 2}, {3, 1, 2}},
    {"AppendSelf", {1, 2}, {}, [](List& a, List&) { a += a; }, {"A changed -"}, {1, 2, 1, 2}, {}},
    {"SuspendedBulk", {1}, {},
     [](List& a, List&) {
         // Observers hear nothing until notification is back on, but deletions are logged by the
         // nodes themselves. Node 1 is taken and deleted later, so Destroy logs only node 2, and
         // the explicit call at the end sends the single changed event.
         a.SetNotify(false);
         a.Add(new TestNode(2));
         Take(a.Subtract(1u));
         a.Sort();
         a.Destroy();
         static const TestNode five(5);
         a.Add(five);
         a.SetNotify(true);
         a.NotifyChanged(nullptr, nullptr);
     },
     {"deleted 2", "A changed -"}, {5}, {}},
    {"NestedSuspension", {1}, {},
     [](List& a, List&) {
         // Suspensions nest: after two calls with false, one with true is not enough, so adding 2
         // stays silent.
         a.SetNotify(false);
         a.SetNotify(false);
         a.SetNotify(true);
         a.Add(new TestNode(2));
         a.SetNotify(true);
         // One call more than needed; notification simply stays on and adding 3 is reported.
         a.SetNotify(true);
         a.Add(new TestNode(3));
     },
     {"A added 3"}, {1, 2, 3}, {}},
    {"ForceNotify", {1}, {},
     [](List& a, List&) {
         a.SetNotify(false);
         a.SetNotify(false);
         // Ends both suspensions with one call, where SetNotify(true) would be needed twice.
         a.ForceNotify();
         EXPECT_EQ(a.IsNotifyEnabled(), 1);
         a.Add(new TestNode(2));
     },
     {"A added 2"}, {1, 2}, {}},
    {"SortById", {30, 10, 20}, {}, [](List& a, List&) { EXPECT_TRUE(a.SortById()); }, {"A changed -"},
     {10, 20, 30}, {}},
    {"RenumberSendsNothing", {1, 2, 3}, {}, [](List& a, List&) { EXPECT_EQ(a.Renumber(100, nullptr, 10), 3); },
     {}, {100, 110, 120}, {}},
    {"RenumberFrom", {1, 2, 3}, {}, [](List& a, List&) { EXPECT_EQ(a.Renumber(7, a.Get(1), 1), 2); }, {},
     {1, 7, 8}, {}},
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// row would appear as raw bytes.
void PrintTo(const EventCase& c, std::ostream* out)
{
    *out << c.name;
}

class ListEvents : public ListTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ListEvents, SequenceAndResult)
{
    const EventCase& c = GetParam();
    Start(c.a, c.b);
    c.operation(a, b);
    // Must come before the taken nodes are deleted, since those deletions go into the same log.
    EXPECT_EQ(log, c.events);
    EXPECT_EQ(ListIds(a), c.afterA);
    EXPECT_EQ(ListIds(b), c.afterB);
    // A wrong back link can leave the forward walk intact, so both directions are compared.
    EXPECT_EQ(IdsBackwards(a), c.afterA);
    EXPECT_EQ(IdsBackwards(b), c.afterB);
    // Each operation has to leave notification switched on, including those that suspend it.
    EXPECT_EQ(a.IsNotifyEnabled(), 1);
    taken.clear();
}

// Names each test after its row, as in Operations/ListEvents.SequenceAndResult/AddNull, instead of
// giving it a number.
INSTANTIATE_TEST_SUITE_P(Operations, ListEvents, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListTest, AddTakesOverThePointerAndCopiesTheReference)
{
    auto* node = new TestNode(1);
    EXPECT_EQ(a.Add(node), node);
    EXPECT_EQ(a.First(), node);
    EXPECT_EQ(a.Last(), node);

    // Passing a reference makes the list add a copy: the original stays unlinked and remains the
    // test's own, while the copy keeps the name.
    const TestNode value(2, L"value");
    TestNode* copy = a.Add(value);
    EXPECT_NE(copy, &value);
    EXPECT_EQ(Label(copy), "value");
    EXPECT_EQ(a.Last(), copy);
    EXPECT_EQ(value.NextConst(), nullptr);
}

TEST_F(ListTest, SubtractedNodeBelongsToTheCaller)
{
    Start({1, 2});
    // The test owns the node from here on. It is later released into the other list, because a
    // node held by both would be deleted twice.
    std::unique_ptr<TestNode> node(a.Subtract(a.First()));
    // Both links are cleared on removal, so the node keeps no pointers into its former list.
    EXPECT_EQ(node->Next(), nullptr);
    EXPECT_EQ(node->Previous(), nullptr);
    EXPECT_FALSE(a.Exist(node.get()));
    EXPECT_EQ(log, (Log{"A removed 1"}));
    // The node can go into another list.
    b.Add(node.release());
    EXPECT_EQ(ListIds(b), (std::vector<unsigned int>{1}));
}

TEST_F(ListTest, DestroyDeletesManyNodesWithOneEvent)
{
    std::vector<unsigned int> ids(1000);
    for (unsigned int i = 0; i < ids.size(); ++i)
        ids[i] = i;
    Start(ids);
    a.Destroy();
    // 1000 deletions plus one changed event.
    EXPECT_EQ(log.size(), 1001u);
    EXPECT_EQ(log.back(), "A changed -");
    EXPECT_TRUE(a.IsEmpty());
}

TEST_F(ListTest, DestructionSendsChangedThenDestroyedAndDetaches)
{
    // On the heap, so that the test decides when the list is destroyed while the recorder lives
    // on.
    auto list = std::make_unique<List>();
    Recorder<TestNode> recorder(log, "L ");
    recorder.SetNotifyParent(list.get());
    list->Add(new TestNode(1));
    log.clear();

    list.reset();
    EXPECT_EQ(log, (Log{"deleted 1", "L changed -", "L destroyed -"}));
    // The recorder outlives the list, so it must have dropped its pointer or it would be left
    // dangling.
    EXPECT_EQ(recorder.GetNotifyParent(), nullptr);
}

TEST_F(ListTest, DestroyedEventIsSentWhileSuspended)
{
    auto list = std::make_unique<List>();
    Recorder<TestNode> recorder(log, "L ");
    recorder.SetNotifyParent(list.get());
    // Suspension holds back the changed event but not the destroyed one, which observers need in
    // order to let go of the list.
    list->SetNotify(false);
    list.reset();
    EXPECT_EQ(log, (Log{"L destroyed -"}));
}

TEST_F(ListTest, NotifyChangedSkipsTheSender)
{
    Start({1});
    Recorder<TestNode> other(log, "O ");
    other.SetNotifyParent(&a);
    // The second argument names the sender, which is left out: recorderA stays silent and only the
    // other observer on the same list records the change.
    a.NotifyChanged(a.First(), &recorderA);
    EXPECT_EQ(log, (Log{"O changed 1"}));
}

TEST_F(ListTest, CopiedListHasCopiesAndNoObservers)
{
    Start({1, 2});
    // Copies the nodes but not the observers, so adding to the copy leaves the log empty.
    List copy(a);
    EXPECT_EQ(ListIds(copy), (std::vector<unsigned int>{1, 2}));
    EXPECT_NE(copy.First(), a.First());
    copy.Add(new TestNode(3));
    EXPECT_TRUE(log.empty());
    // Assignment keeps the target's observers.
    b = copy;
    EXPECT_EQ(recorderB.GetNotifyParent(), &b);
    EXPECT_EQ(log, (Log{"B changed -"}));
    log.clear();
}

TEST_F(ListTest, Access)
{
    Start({4, 5, 6});
    // An index outside the list gives null on either side; -1 does not mean the last node.
    EXPECT_EQ(a.Get(-1), nullptr);
    EXPECT_EQ(a.Get(3), nullptr);
    EXPECT_EQ(a.Get(0), a.First());
    EXPECT_EQ(a.Get(2), a.Last());
    EXPECT_EQ(a.Count(), 3);
    // Strictly more: three nodes are more than 2 but not more than 3.
    EXPECT_TRUE(a.CountMoreThan(2));
    EXPECT_FALSE(a.CountMoreThan(3));
    EXPECT_EQ(a.Index(a.Get(2)), 2);

    // Has the same id as the first node, so these checks fail if membership goes by id instead of
    // by address.
    TestNode foreign(4);
    EXPECT_EQ(a.Index(&foreign), -1);
    EXPECT_FALSE(a.Exist(&foreign));
    EXPECT_TRUE(a.Exist(a.Get(1)));
    EXPECT_TRUE(a.IsPtrInList(a.Get(1)));
    EXPECT_FALSE(a.IsPtrInList(&foreign));
    EXPECT_EQ(a.Cast(static_cast<const void*>(a.Get(1))), a.Get(1));
    EXPECT_FALSE(a.IsEmpty());
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.First(), nullptr);
    EXPECT_EQ(b.Last(), nullptr);
}

TEST_F(ListTest, FindByValueReturnsTheMatchingNode)
{
    Start({5, 7, 9, 7});
    // The temporary only supplies the value to compare. 7 occurs at positions 1 and 3, and the
    // first match is returned.
    EXPECT_EQ(a.Find(TestNode(7)), a.Get(1));
    EXPECT_EQ(a.Find(TestNode(5)), a.Get(0));
    EXPECT_EQ(a.Find(TestNode(8)), nullptr);
    EXPECT_EQ(b.Find(TestNode(5)), nullptr);
}

TEST_F(ListTest, FindByIdAndName)
{
    a.Add(new TestNode(3, L"ABC"));
    a.Add(new TestNode(4, L"abcd"));
    // Repeats id 3, so the search by id has to prefer the first node, and starts with a letter
    // outside ASCII to test case folding there.
    a.Add(new TestNode(3, L"\u00C4rger"));
    EXPECT_EQ(a.Find(3u), a.Get(0));
    EXPECT_EQ(a.Find(5u), nullptr);

    struct NameCase {
        const wchar_t* name;
        bool exact;
        int index;
    };
    // Without the exact flag only case is ignored: "abc" finds "ABC", but "ab" does not match as a
    // prefix and an empty name finds nothing. An index of -1 expects null.
    const NameCase cases[] = {
        {L"abc", false, 0}, {L"abc", true, -1},    {L"ABC", true, 0},     {L"ab", false, -1},
        {L"ab", true, -1},  {L"abcd", true, 1},    {L"ABCD", false, 1},   {L"\u00E4RGER", false, 2},
        {L"", false, -1},   {L"\u00E4rger", true, -1},
    };
    for (const NameCase& c : cases) {
        TestNode* expected = c.index < 0 ? nullptr : a.Get(c.index);
        EXPECT_EQ(a.Find(std::wstring(c.name), c.exact), expected) << wstring2string(c.name) << " " << c.exact;
    }
}

TEST_F(ListTest, SortedInsertRunsByDescendingIdAndKeepsEqualNodesInOrder)
{
    a.Add(new TestNode(9));
    a.Add(new TestNode(5));
    a.SortedInsert(new TestNode(7, L"first"));
    // Goes behind the equal node already present, so equal ids keep their order of insertion.
    a.SortedInsert(new TestNode(7, L"second"));
    a.SortedInsert(new TestNode(1));
    a.SortedInsert(new TestNode(10));
    EXPECT_EQ(Names(a), (std::vector<std::string>{"10", "9", "first", "second", "5", "1"}));
    EXPECT_EQ(a.SortedInsert(nullptr), nullptr);
}

TEST_F(ListTest, SortIsStable)
{
    const std::pair<unsigned int, const wchar_t*> nodes[] = {
        {2, L"a"}, {1, L"b"}, {2, L"c"}, {3, L"d"}, {1, L"e"}, {2, L"f"},
    };
    for (const auto& [id, name] : nodes)
        a.Add(new TestNode(id, name));
    a.Sort();
    // Ids run 3, 2, 1 while the letters stay in order within each id: a, c, f for 2 and b, e for
    // 1.
    EXPECT_EQ(Names(a), (std::vector<std::string>{"d", "a", "c", "f", "b", "e"}));
}

TEST_F(ListTest, SortByIdKeepsTheFirstOfDuplicates)
{
    a.Add(new TestNode(3, L"first3"));
    a.Add(new TestNode(1, L"one"));
    a.Add(new TestNode(3, L"second3"));
    log.clear();
    // Unlike Sort, this also deletes nodes: of those sharing an id only the first in list order
    // survives, and the changed event follows the deletion.
    EXPECT_TRUE(a.SortById());
    EXPECT_EQ(Names(a), (std::vector<std::string>{"one", "first3"}));
    EXPECT_EQ(log, (Log{"deleted second3", "A changed -"}));
}

TEST_F(ListTest, GetFreeId)
{
    Start({3, 10, 4});
    // 0 asks for one more than the highest id, here 10 + 1. Other values are returned if free or
    // else counted up: 3 and 4 are taken, so 3 yields 5.
    EXPECT_EQ(a.GetFreeId(0), 11u);
    EXPECT_EQ(a.GetFreeId(3), 5u);
    EXPECT_EQ(a.GetFreeId(4), 5u);
    EXPECT_EQ(a.GetFreeId(6), 6u);
    EXPECT_EQ(a.GetFreeId(10), 11u);
    EXPECT_EQ(b.GetFreeId(0), 1u);
    EXPECT_EQ(b.GetFreeId(42), 42u);

    // ListIds compare unsigned.
    b.Add(new TestNode(0x80000000u));
    b.Add(new TestNode(1));
    // Read as signed numbers, 0x80000000 would be negative, 1 would be the highest id and the
    // result would be 2.
    EXPECT_EQ(b.GetFreeId(0), 0x80000001u);
}

TEST_F(ListTest, RenumberWraps)
{
    Start({1, 2});
    // The arguments are the first new id, the node to start from, with null for the whole list,
    // and the step. The second id wraps from 0xFFFFFFFF to 0; the return value counts the
    // renumbered nodes.
    EXPECT_EQ(a.Renumber(0xFFFFFFFFu, nullptr, 1), 2);
    EXPECT_EQ(ListIds(a), (std::vector<unsigned int>{0xFFFFFFFFu, 0}));
}

// Element with a comparison of its own: this key minus the other's, so lists sort ascending.
class KeyNode : public KaListnode {
public:
    KeyNode(unsigned int id, int key) : KaListnode(id), m_key(key) {}
    using KaListnode::Compare;
    // Declaring this would hide the inherited Compare overloads, hence the using declaration
    // above. The cast is unchecked, so the other node must be a KeyNode, and the keys must be
    // small enough for their difference to fit an int.
    virtual int Compare(KaListnode* other) { return m_key - static_cast<KeyNode*>(other)->m_key; }
    int Key() const { return m_key; }

private:
    int m_key;
};

TEST(ListOwnCompare, SortsAndInsertsAscending)
{
    TKaListHeader<KeyNode> list;
    // Nodes 2 and 4 share key 10 and must keep this order. Sorting gives 2, 4, 3, 1, and key 15
    // then goes between 10 and 20.
    for (auto [id, key] : {std::pair{1u, 30}, {2u, 10}, {3u, 20}, {4u, 10}})
        list.Add(new KeyNode(id, key));
    list.Sort();
    list.SortedInsert(new KeyNode(5, 15));

    std::vector<unsigned int> ids;
    for (KeyNode* node = list.First(); node; node = static_cast<KeyNode*>(node->Next()))
        ids.push_back(node->GetId());
    EXPECT_EQ(ids, (std::vector<unsigned int>{2, 4, 5, 3, 1}));

    // Its id occurs nowhere in the list, so the match can only come from the key, through the
    // element's own comparison.
    const KeyNode probe(99, 20);
    EXPECT_EQ(list.Find(probe)->GetId(), 3u);
}

// The base list sends nothing and deletes what it still holds.
TEST(BaseList, OwnsItsNodesWithoutNotifying)
{
    // Declared outside the inner block, because both lists log their deletions when that block
    // ends.
    Log deletions;
    TestNode::deletions = &deletions;
    {
        TKaBaseListHeader<TestNode> list;
        list.Add(new TestNode(1));
        list.Add(new TestNode(2));
        TKaBaseListHeader<TestNode> copy(list);
        EXPECT_EQ(ListIds(copy), (std::vector<unsigned int>{1, 2}));
    }
    // Four deletions show that the copy had nodes of its own; each list deletes them from front to
    // back.
    EXPECT_EQ(deletions, (Log{"deleted 1", "deleted 2", "deleted 1", "deleted 2"}));
    TestNode::deletions = nullptr;
}

TEST(SortHelper, IndexesTheFirstNodeOfEachId)
{
    // An index without a list answers with null, and building it from a null list reports failure.
    KaSortHelper<TestNode> empty;
    EXPECT_EQ(empty.GetList(), nullptr);
    EXPECT_EQ(empty.Find(1), nullptr);
    EXPECT_FALSE(empty.Build(nullptr));

    List list;
    list.Add(new TestNode(20, L"a"));
    list.Add(new TestNode(10, L"b"));
    list.Add(new TestNode(20, L"c"));
    const KaSortHelper<TestNode> index(&list);
    EXPECT_EQ(index.GetList(), &list);
    // Counts all nodes of the list, while the map checked below has just two keys, because id 20
    // occurs twice and its first node is kept.
    EXPECT_EQ(index.GetCount(), 3);
    EXPECT_EQ(index.Find(20), list.Get(0));
    EXPECT_EQ(index.Find(10), list.Get(1));
    EXPECT_EQ(index.Find(30), nullptr);

    std::vector<unsigned int> ids;
    for (const auto& [id, node] : index.GetMap())
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<unsigned int>{10, 20}));
}

} // namespace
