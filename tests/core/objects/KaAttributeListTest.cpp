#include "EventLog.h"

#include "core/objects/KaAttributeList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Attribute that writes its hook calls and its deletion to the log.
class LoggedAttribute : public KaAttribute {
public:
    LoggedAttribute(Log& log, const std::wstring& name) : KaAttribute(name), m_log(log) {}
    LoggedAttribute(const LoggedAttribute& other) = default;
    ~LoggedAttribute() override { m_log.push_back("deleted " + Label(this)); }

    int OnAdd() override { return Hook("OnAdd"); }
    int OnSubtract() override { return Hook("OnSubtract"); }
    int OnPreMove() override { return Hook("OnPreMove"); }
    int OnMove(KaObject* newParent) override
    {
        Hook("OnMove");
        return KaAttribute::OnMove(newParent);
    }
    void DbgPrintf() override { Hook("DbgPrintf"); }

private:
    int Hook(const char* name)
    {
        m_log.push_back(std::string(name) + " " + Label(this));
        return 1;
    }

    Log& m_log;
};

std::vector<std::string> AttributeNames(const KaAttributeList& list)
{
    std::vector<std::string> names;
    for (KaAttribute* attribute = list.First(); attribute; attribute = static_cast<KaAttribute*>(attribute->Next()))
        names.push_back(Label(attribute));
    return names;
}

class AttributeListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder.SetNotifyParent(&list);
        targetRecorder.SetNotifyParent(&target);
    }

    LoggedAttribute* Make(const wchar_t* name) { return new LoggedAttribute(log, name); }

    // Adds attributes a, b, c with ids 1, 2, 3 to the list with owner as parent, without recording.
    void Start(std::initializer_list<const wchar_t*> names = {L"a", L"b", L"c"})
    {
        unsigned int id = 0;
        for (const wchar_t* name : names)
            list.Add(Make(name), &owner)->SetId(++id);
        log.clear();
    }

    Log log;
    KaObject owner{1, L"owner"};
    KaObject owner2{2, L"owner2"};
    KaAttributeList list;
    KaAttributeList target;
    Recorder<KaAttribute> recorder{log, "L "};
    Recorder<KaAttribute> targetRecorder{log, "T "};
};

TEST_F(AttributeListTest, AddSetsTheParentAndCallsOnAddAfterTheEvent)
{
    KaAttribute* a = list.Add(Make(L"a"), &owner);
    EXPECT_EQ(a->GetParent(), &owner);
    EXPECT_EQ(log, (Log{"L added a", "OnAdd a"}));
    EXPECT_EQ(list.Last(), a);
}

TEST_F(AttributeListTest, TemplateInsertionsCallNoHook)
{
    list.Add2(Make(L"a"));
    list.Add(static_cast<KaAttribute*>(Make(L"b")));
    list.SortedInsert(Make(L"c"));
    list.Push(Make(L"d"));
    EXPECT_EQ(list.Add2(nullptr), nullptr);
    EXPECT_EQ(log, (Log{"L added a", "L added b", "L added c", "L added d"}));
    EXPECT_EQ(list.First()->GetParent(), nullptr);
}

TEST_F(AttributeListTest, SubtractClearsTheParentAndKeepsTheAttribute)
{
    Start();
    std::unique_ptr<KaAttribute> b(list.Subtract(list.Get(1)));
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(b->Next(), nullptr);
    EXPECT_EQ(log, (Log{"OnSubtract b", "L removed b"}));
    EXPECT_EQ(AttributeNames(list), (std::vector<std::string>{"a", "c"}));

    log.clear();
    EXPECT_EQ(list.Subtract(static_cast<KaAttribute*>(nullptr)), nullptr);
    EXPECT_EQ(log, (Log{"L removed -"}));
    b.reset();
}

// Every removal path of the list goes through the attribute list's Subtract.
struct RemovalCase {
    const char* name;
    std::function<void(KaAttributeList&)> operation;
    Log events;
    std::vector<std::string> after;
    bool parentsKept; // by the attributes left in the list
};

void PrintTo(const RemovalCase& c, std::ostream* out)
{
    *out << c.name;
}

const RemovalCase kRemovalCases[] = {
    {"ByIndex", [](KaAttributeList& l) { delete l.Subtract(int{0}); }, {"OnSubtract a", "L removed a", "deleted a"},
     {"b", "c"}, true},
    {"ByName", [](KaAttributeList& l) { delete l.Subtract(std::wstring(L"B")); },
     {"OnSubtract b", "L removed b", "deleted b"}, {"a", "c"}, true},
    {"ById", [](KaAttributeList& l) { delete l.Subtract(2u); }, {"OnSubtract b", "L removed b", "deleted b"},
     {"a", "c"}, true},
    {"Last", [](KaAttributeList& l) { delete l.Pop(); }, {"OnSubtract c", "L removed c", "deleted c"}, {"a", "b"},
     true},
    {"Destroy", [](KaAttributeList& l) { l.Destroy(); },
     {"OnSubtract a", "deleted a", "OnSubtract b", "deleted b", "OnSubtract c", "deleted c", "L changed -"},
     {}, false},
    {"Sort", [](KaAttributeList& l) { l.Sort(); },
     {"OnSubtract a", "OnSubtract b", "OnSubtract c", "L changed -"}, {"c", "b", "a"}, false},
    {"SortById", [](KaAttributeList& l) { l.SortById(); },
     {"OnSubtract a", "OnSubtract b", "OnSubtract c", "L changed -"}, {"a", "b", "c"}, false},
};

class AttributeRemoval : public AttributeListTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(AttributeRemoval, CallsOnSubtract)
{
    Start();
    GetParam().operation(list);
    EXPECT_EQ(log, GetParam().events);
    EXPECT_EQ(AttributeNames(list), GetParam().after);
    KaObject* parent = GetParam().parentsKept ? &owner : nullptr;
    for (KaAttribute* attribute = list.First(); attribute; attribute = static_cast<KaAttribute*>(attribute->Next()))
        EXPECT_EQ(attribute->GetParent(), parent);
}

INSTANTIATE_TEST_SUITE_P(Paths, AttributeRemoval, ::testing::ValuesIn(kRemovalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttributeListTest, SubtractAllKeepsEveryAttribute)
{
    Start();
    KaAttribute* a = list.Get(0);
    KaAttribute* b = list.Get(1);
    KaAttribute* c = list.Get(2);
    list.SubtractAll();
    EXPECT_EQ(log, (Log{"OnSubtract a", "OnSubtract b", "OnSubtract c", "L changed -"}));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(a->GetParent(), nullptr);
    delete a;
    delete b;
    delete c;
}

TEST_F(AttributeListTest, ReplaceAndMoveRemoveThroughTheList)
{
    Start({L"a"});
    KaAttribute* replacement = Make(L"a");
    replacement->SetId(1);
    list.Replace(replacement);
    EXPECT_EQ(log, (Log{"OnSubtract a", "deleted a", "L removed -", "L added a"}));

    log.clear();
    list.Move(list.First(), target);
    EXPECT_EQ(log, (Log{"OnSubtract a", "L removed a", "T added a"}));
}

TEST_F(AttributeListTest, MoveAttributesHandsThemToTheNewOwner)
{
    Start({L"a", L"b"});
    target.Add(Make(L"t"), &owner2);
    log.clear();

    list.MoveAttributes(&target, &owner2);
    EXPECT_EQ(log, (Log{"L removed a", "OnPreMove a", "T added a", "OnMove a", "L removed b", "OnPreMove b",
                        "T added b", "OnMove b", "L removed -"}));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(AttributeNames(target), (std::vector<std::string>{"t", "a", "b"}));
    for (KaAttribute* attribute = target.First(); attribute; attribute = static_cast<KaAttribute*>(attribute->Next()))
        EXPECT_EQ(attribute->GetParent(), &owner2);

    log.clear();
    list.MoveAttributes(nullptr, &owner);
    target.MoveAttributes(&target, &owner);
    EXPECT_TRUE(log.empty());
}

TEST_F(AttributeListTest, DestructionSendsTwoChangeEventsThenDestroyed)
{
    auto doomed = std::make_unique<KaAttributeList>();
    Recorder<KaAttribute> observer(log, "D ");
    observer.SetNotifyParent(doomed.get());
    doomed->Add(Make(L"a"), &owner);
    log.clear();
    doomed.reset();
    EXPECT_EQ(log, (Log{"OnSubtract a", "deleted a", "D changed -", "D changed -", "D destroyed -"}));
    EXPECT_EQ(observer.GetNotifyParent(), nullptr);
}

TEST_F(AttributeListTest, CopiesHaveNoParent)
{
    Start({L"a"});
    KaAttribute* a = list.First();
    a->SetId(4);

    const LoggedAttribute copy(*static_cast<LoggedAttribute*>(a));
    EXPECT_EQ(copy.GetId(), 4u);
    EXPECT_EQ(copy.GetName(), L"a");
    EXPECT_EQ(copy.GetParent(), nullptr);

    KaAttributeList copied(list);
    EXPECT_EQ(copied.First()->GetParent(), nullptr);
    EXPECT_EQ(copied.First()->GetId(), 4u);

    LoggedAttribute other(log, L"other");
    static_cast<KaAttribute&>(other) = *a;
    EXPECT_EQ(other.GetName(), L"a");
    EXPECT_EQ(other.GetParent(), nullptr);
    EXPECT_EQ(a->GetParent(), &owner);
    log.clear();
}

TEST_F(AttributeListTest, DbgPrintfAttributesVisitsEveryAttribute)
{
    Start({L"a", L"b"});
    list.DbgPrintfAttributes();
    EXPECT_EQ(log, (Log{"DbgPrintf a", "DbgPrintf b"}));
}

} // namespace
