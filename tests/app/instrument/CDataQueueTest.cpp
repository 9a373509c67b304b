#include "app/instrument/CDataQueue.h"
#include "app/instrument/CThreadMessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace {

// Counts the objects alive, so that a test sees each one deleted exactly once.
struct Tracked {
    explicit Tracked(int v) : value(v) { ++alive; }
    ~Tracked() { --alive; }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    int value;
    static inline std::atomic<int> alive{0};
};

// Storage whose next push fails as on an exhausted heap.
struct FailingStorage : std::deque<std::unique_ptr<Tracked>> {
    void push_back(std::unique_ptr<Tracked>&& value)
    {
        if (failNext)
            throw std::bad_alloc();
        std::deque<std::unique_ptr<Tracked>>::push_back(std::move(value));
    }
    static inline bool failNext = false;
};

TEST(CDataQueue, FirstInFirstOutAndNullWhenEmpty)
{
    CDataQueue<Tracked> queue;
    EXPECT_EQ(queue.Pop(), nullptr);
    EXPECT_EQ(queue.Front(), nullptr);
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(queue.Push(nullptr), nullptr) << "null is never queued";
    EXPECT_EQ(queue.GetCount(), 0);

    for (int v = 1; v <= 3; ++v) {
        auto value = std::make_unique<Tracked>(v);
        Tracked* expected = value.get();
        EXPECT_EQ(queue.Push(std::move(value)), expected);
    }
    EXPECT_EQ(queue.GetCount(), 3);
    ASSERT_NE(queue.Front(), nullptr);
    EXPECT_EQ(queue.Front()->value, 1);
    for (int v = 1; v <= 3; ++v) {
        const std::unique_ptr<Tracked> taken = queue.Pop();
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->value, v);
    }
    EXPECT_EQ(queue.Pop(), nullptr);
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(Tracked::alive.load(), 0);
}

TEST(CDataQueue, OwnsWhatIsQueuedAlsoWhenAPushFailsOrTheQueueGoes)
{
    {
        CDataQueue<Tracked> queue;
        queue.Push(std::make_unique<Tracked>(1));
        queue.Push(std::make_unique<Tracked>(2));
        queue.Clear();
        EXPECT_EQ(queue.GetCount(), 0);
        EXPECT_EQ(Tracked::alive.load(), 0);
        queue.Push(std::make_unique<Tracked>(3));
    }
    EXPECT_EQ(Tracked::alive.load(), 0) << "the queue deletes what it still holds";

    CDataQueue<Tracked, FailingStorage> queue;
    queue.Push(std::make_unique<Tracked>(1));
    FailingStorage::failNext = true;
    EXPECT_THROW(queue.Push(std::make_unique<Tracked>(2)), std::bad_alloc);
    FailingStorage::failNext = false;
    EXPECT_EQ(Tracked::alive.load(), 1) << "the object that could not be queued is deleted";
    EXPECT_EQ(queue.GetCount(), 1);
    EXPECT_EQ(queue.Pop()->value, 1);
}

// One thread pushes while another pops and both read the counts.
TEST(ThreadMessageQueue, CarriesObjectsBetweenThreadsInOrder)
{
    constexpr int Count = 20000;
    CThreadMessageQueue<Tracked> queue;
    std::thread producer([&] {
        for (int v = 1; v <= Count; ++v) {
            queue.Push(std::make_unique<Tracked>(v));
            EXPECT_LE(queue.GetCount(), v) << "only this thread adds";
        }
    });
    std::vector<int> got;
    while (got.size() < static_cast<std::size_t>(Count)) {
        if (queue.GetCountLocked() == 0 || !queue.HasFront()) {
            std::this_thread::yield();
            continue;
        }
        got.push_back(queue.Pop()->value);
    }
    producer.join();
    EXPECT_EQ(queue.Pop(), nullptr);
    for (int i = 0; i < Count; ++i)
        ASSERT_EQ(got[static_cast<std::size_t>(i)], i + 1);
    EXPECT_EQ(Tracked::alive.load(), 0);
}

} // namespace
