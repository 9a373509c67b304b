// Calls queued from another thread: they run in the receiver's thread and see what the posting thread did
// before; they go with a receiver that is deleted first. Under ThreadSanitizer both ways are free of reports.
#include "uikit/KaQueuedCall.h"

#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(QueuedCall, RunsInTheReceiversThreadOrGoesWithTheReceiver)
{
    const struct {
        const char* what;
        bool receiverGoesFirst;
        std::vector<std::string> ran;
    } cases[] = {
        {"receiver kept", false, {"Messung 1"}},
        {"receiver deleted before the queue is emptied", true, {}},
    };
    for (const auto& c : cases) {
        auto receiver = std::make_unique<QObject>();
        QObject* target = receiver.get();
        std::string text;
        std::vector<std::string> ran;
        std::thread::id ranOn;
        // Relaxed: the flag tells the test that the post is done and orders nothing.
        std::atomic<bool> posted{false};
        std::thread poster([&] {
            text = "Messung 1";
            EXPECT_TRUE(KaQueuedCall::Post(target, [&] {
                ran.push_back(text);
                ranOn = std::this_thread::get_id();
            })) << c.what;
            posted.store(true, std::memory_order_relaxed);
        });
        EXPECT_TRUE(testsupport::WaitUntil([&] { return posted.load(std::memory_order_relaxed); },
                                           std::chrono::milliseconds(5000)))
            << c.what;
        if (c.receiverGoesFirst)
            receiver.reset();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(ran, c.ran) << c.what;
        if (!ran.empty()) {
            EXPECT_EQ(ranOn, std::this_thread::get_id()) << c.what;
        }
        poster.join();
    }
}

TEST(QueuedCall, WithoutReceiverNothingIsPosted)
{
    bool ran = false;
    EXPECT_FALSE(KaQueuedCall::Post(nullptr, [&] { ran = true; }));
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(ran);
}

} // namespace
