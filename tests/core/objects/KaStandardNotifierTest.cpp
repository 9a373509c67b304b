#include "EventLog.h"

#include "core/objects/KaStandardNotifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Observer that writes its name to the log when it is notified and then runs an optional action.
class Named : public KaObserver {
public:
    Named(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}

    std::function<void()> onNotify;

protected:
    void Notify(KaNotifyEvent*) override
    {
        m_log.push_back(m_name);
        if (onNotify)
            onNotify();
    }

private:
    Log& m_log;
    std::string m_name;
};

KaNotifyEvent Event()
{
    KaNotifyEvent event;
    event.type = 1;
    return event;
}

class NotifierTest : public ::testing::Test {
public:
    int Notify(KaObserver* sender = nullptr)
    {
        KaNotifyEvent event = Event();
        return notifier.NotifyObservers(&event, sender);
    }

    Log log;
    KaStandardNotifier notifier;
    Named a{log, "a"};
    Named b{log, "b"};
    Named c{log, "c"};
    Named late{log, "late"};
};

TEST_F(NotifierTest, CallsObserversInAttachOrderExceptTheSender)
{
    EXPECT_EQ(Notify(), 0);
    ASSERT_TRUE(notifier.AddObserver(&b));
    ASSERT_TRUE(notifier.AddObserver(&a));
    ASSERT_TRUE(notifier.AddObserver(&c));
    EXPECT_EQ(Notify(&a), 3);
    EXPECT_EQ(log, (Log{"b", "c"}));
}

TEST_F(NotifierTest, AnObserverHasOneNotifierAtATime)
{
    KaStandardNotifier other;
    EXPECT_FALSE(notifier.AddObserver(nullptr));
    EXPECT_TRUE(notifier.AddObserver(&a));
    EXPECT_FALSE(notifier.AddObserver(&a));
    EXPECT_FALSE(other.AddObserver(&a));
    EXPECT_FALSE(other.RemoveObserver(&a));
    EXPECT_EQ(a.GetNotifyParent(), &notifier);

    a.ChangeNotifyParent(&other);
    EXPECT_EQ(a.GetNotifyParent(), &other);
    EXPECT_EQ(Notify(), 0);

    a.ChangeNotifyParent(nullptr);
    EXPECT_EQ(a.GetNotifyParent(), nullptr);
    EXPECT_FALSE(other.RemoveObserver(&a));
    EXPECT_FALSE(notifier.RemoveObserver(&a));

    a.SetNotifyParent(&notifier);
    a.SetNotifyParent(&other);
    EXPECT_EQ(a.GetNotifyParent(), &notifier);
}

TEST_F(NotifierTest, RemoveAllDetachesEveryObserver)
{
    notifier.AddObserver(&a);
    notifier.AddObserver(&b);
    notifier.RemoveAllObservers();
    EXPECT_EQ(a.GetNotifyParent(), nullptr);
    EXPECT_EQ(b.GetNotifyParent(), nullptr);
    EXPECT_EQ(Notify(), 0);
}

TEST_F(NotifierTest, ObserversOutliveTheirNotifier)
{
    auto gone = std::make_unique<KaStandardNotifier>();
    auto observer = std::make_unique<Named>(log, "x");
    observer->SetNotifyParent(gone.get());
    gone.reset();
    EXPECT_EQ(observer->GetNotifyParent(), nullptr);
    observer->SetNotifyParent(&notifier);
    EXPECT_EQ(Notify(), 1);
    observer.reset();
    EXPECT_EQ(Notify(), 0);
}

TEST_F(NotifierTest, CopiesShareNoObservers)
{
    notifier.AddObserver(&a);
    KaStandardNotifier copy(notifier);
    KaNotifyEvent event = Event();
    EXPECT_EQ(copy.NotifyObservers(&event, nullptr), 0);

    KaStandardNotifier assigned;
    assigned.AddObserver(&b);
    assigned = notifier;
    EXPECT_EQ(assigned.NotifyObservers(&event, nullptr), 1);
    EXPECT_EQ(log, (Log{"b"}));
    EXPECT_EQ(a.GetNotifyParent(), &notifier);

    Named copied(a);
    EXPECT_EQ(copied.GetNotifyParent(), nullptr);
    copied.SetNotifyParent(&copy);
    EXPECT_EQ(copied.GetNotifyParent(), &copy);
}

TEST_F(NotifierTest, ObserverCallsItsLink)
{
    struct Handler : KaListnode {
        int32_t OnEvent(void* argument)
        {
            events.push_back(static_cast<KaNotifyEvent*>(argument)->type);
            return 5;
        }
        std::vector<int32_t> events;
    } handler;

    KaObserver observer(&notifier, Link(&handler, &Handler::OnEvent));
    KaObserver unbound(&notifier);
    EXPECT_EQ(Notify(), 2);
    EXPECT_EQ(handler.events, (std::vector<int32_t>{1}));

    KaObserver other;
    other = observer;
    EXPECT_EQ(other.GetNotifyParent(), nullptr);
    other.SetNotifyParent(&notifier);
    Notify();
    EXPECT_EQ(handler.events, (std::vector<int32_t>{1, 1, 1}));
}

// Observers that detach themselves or others while a pass runs.
struct DetachCase {
    const char* name;
    std::function<void(NotifierTest&, Named& a, Named& b, Named& c)> arrange;
    Log first;  // the calls of the pass in which the observers change
    Log second; // the calls of the next pass
};

void PrintTo(const DetachCase& c, std::ostream* out)
{
    *out << c.name;
}

class DetachDuringPass : public NotifierTest, public ::testing::WithParamInterface<DetachCase> {};

TEST_P(DetachDuringPass, NeverCallsADetachedObserver)
{
    notifier.AddObserver(&a);
    notifier.AddObserver(&b);
    notifier.AddObserver(&c);
    GetParam().arrange(*this, a, b, c);
    EXPECT_EQ(Notify(), 3);
    EXPECT_EQ(log, GetParam().first);
    log.clear();
    Notify();
    EXPECT_EQ(log, GetParam().second);
}

const DetachCase kDetachCases[] = {
    {"Itself", [](NotifierTest&, Named& a, Named&, Named&) { a.onNotify = [&a] { a.RemoveFromNotifyParent(); }; },
     {"a", "b", "c"}, {"b", "c"}},
    {"Later", [](NotifierTest&, Named& a, Named&, Named& c) { a.onNotify = [&c] { c.RemoveFromNotifyParent(); }; },
     {"a", "b"}, {"a", "b"}},
    {"Earlier", [](NotifierTest&, Named& a, Named& b, Named&) { b.onNotify = [&a] { a.RemoveFromNotifyParent(); }; },
     {"a", "b", "c"}, {"b", "c"}},
    {"All", [](NotifierTest& t, Named& a, Named&, Named&) { a.onNotify = [&t] { t.notifier.RemoveAllObservers(); }; },
     {"a"}, {}},
    {"DetachAndAttachAgain",
     [](NotifierTest& t, Named& a, Named& b, Named&) {
         a.onNotify = [&t, &b, done = false]() mutable {
             if (done)
                 return;
             done = true;
             b.RemoveFromNotifyParent();
             b.SetNotifyParent(&t.notifier);
         };
     },
     {"a", "c"}, {"a", "c", "b"}},
    {"AttachNew",
     [](NotifierTest& t, Named& a, Named&, Named&) { a.onNotify = [&t] { t.late.SetNotifyParent(&t.notifier); }; },
     {"a", "b", "c"}, {"a", "b", "c", "late"}},
};

INSTANTIATE_TEST_SUITE_P(Observers, DetachDuringPass, ::testing::ValuesIn(kDetachCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotifierTest, ObserverDeletedDuringPass)
{
    auto* doomed = new Named(log, "doomed");
    notifier.AddObserver(&a);
    notifier.AddObserver(doomed);
    notifier.AddObserver(&b);
    doomed->onNotify = [doomed] { delete doomed; };
    EXPECT_EQ(Notify(), 3);
    EXPECT_EQ(log, (Log{"a", "doomed", "b"}));
    EXPECT_EQ(Notify(), 2);
}

TEST_F(NotifierTest, NestedPassDetachingLaterObserver)
{
    notifier.AddObserver(&a);
    notifier.AddObserver(&b);
    notifier.AddObserver(&c);
    // b sends a second event; during it, a detaches c, so c is called in neither pass.
    bool sent = false;
    b.onNotify = [this, &sent] {
        if (sent)
            return;
        sent = true;
        a.onNotify = [this] { c.RemoveFromNotifyParent(); };
        Notify(&b);
    };
    Notify();
    EXPECT_EQ(log, (Log{"a", "b", "a"}));
}

} // namespace
