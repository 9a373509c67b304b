#include "app/instrument/CDataQueue.h"
#include "app/instrument/CThreadMessageQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

TEST(CDataQueue, FirstInFirstOutAndZeroWhenEmpty)
{
    CDataQueue queue;
    EXPECT_EQ(queue.Pop(), 0u);
    EXPECT_EQ(queue.Front(), 0u);
    EXPECT_EQ(queue.GetCount(), 0);

    int values[3] = {};
    for (int& v : values)
        EXPECT_EQ(queue.Push(reinterpret_cast<std::uintptr_t>(&v)), reinterpret_cast<std::uintptr_t>(&v));
    EXPECT_EQ(queue.GetCount(), 3);
    EXPECT_EQ(queue.Front(), reinterpret_cast<std::uintptr_t>(&values[0]));
    for (int& v : values)
        EXPECT_EQ(queue.Pop(), reinterpret_cast<std::uintptr_t>(&v));
    EXPECT_EQ(queue.Pop(), 0u);
    EXPECT_EQ(queue.GetCount(), 0);
}

TEST(CDataQueue, DestroyingTheQueueLeavesTheValuesAlone)
{
    auto* value = new int(7);
    {
        CDataQueue queue;
        queue.Push(reinterpret_cast<std::uintptr_t>(value));
    }
    EXPECT_EQ(*value, 7);
    delete value;
}

// One thread pushes while another pops and both read the counts.
TEST(ThreadMessageQueue, CarriesValuesBetweenThreadsInOrder)
{
    constexpr std::uintptr_t Count = 20000;
    CThreadMessageQueue queue;
    std::thread producer([&] {
        for (std::uintptr_t v = 1; v <= Count; ++v) {
            queue.Push(v);
            EXPECT_GE(queue.GetCount(), 0);
        }
    });
    std::vector<std::uintptr_t> got;
    while (got.size() < Count) {
        if (queue.GetCountLocked() == 0 || queue.Front() == 0) {
            std::this_thread::yield();
            continue;
        }
        got.push_back(queue.Pop());
    }
    producer.join();
    EXPECT_EQ(queue.Pop(), 0u);
    for (std::uintptr_t i = 0; i < Count; ++i)
        ASSERT_EQ(got[i], i + 1);
}

} // namespace
