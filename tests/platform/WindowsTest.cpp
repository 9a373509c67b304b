/*
 * Checks how message names map to ids and how messages reach a window's receiver. Send runs the
 * receiver inside the call and hands back its result, while Post needs a dispatcher and leaves the
 * message queued until DeliverAll runs. Once a window is destroyed, Send yields 0, Post is refused
 * and a message still queued for it is dropped.
 */
#include "platform/RegisteredMessages.h"
#include "platform/Windows.h"
#include "tests/support/RecordingDispatcher.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(RegisteredMessages, OneStableIdPerNameIgnoringCase)
{
    const uint32_t a = kaplat::RegisteredMessages::Register("TestMessageA");
    const uint32_t b = kaplat::RegisteredMessages::Register("TestMessageB");
    EXPECT_GE(a, kaplat::RegisteredMessages::FirstId);
    EXPECT_NE(a, b);
    EXPECT_EQ(kaplat::RegisteredMessages::Register("TestMessageA"), a);
    // Differs from the first name in case alone, so it must find the id of a, not get a new one.
    EXPECT_EQ(kaplat::RegisteredMessages::Register("testmessagea"), a);
    EXPECT_EQ(kaplat::RegisteredMessages::Register(""), 0u);
}

struct Received {
    uint32_t message;
    kaplat::WParam wParam;
    kaplat::LParam lParam;
};

TEST(Windows, SendCallsReceiverAtOnce)
{
    std::vector<Received> got;
    auto window = kaplat::Windows::Create([&](uint32_t m, kaplat::WParam w, kaplat::LParam l) {
        got.push_back({m, w, l});
        return kaplat::LParam(42);
    });
    EXPECT_EQ(kaplat::Windows::Send(window, 0x400, 1, 2), 42);
    // An assertion that ends the test, since got[0] below must not index an empty vector.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, 0x400u);
    kaplat::Windows::Destroy(window);
    EXPECT_FALSE(kaplat::Windows::Exists(window));
    // The receiver would have returned 42, so 0 shows that it did not run.
    EXPECT_EQ(kaplat::Windows::Send(window, 0x400, 1, 2), 0);
}

TEST(Windows, PostQueuesUntilDeliveredAndDropsForDestroyedWindow)
{
    testsupport::RecordingDispatcher dispatcher;
    std::vector<Received> got;
    auto window = kaplat::Windows::Create([&](uint32_t m, kaplat::WParam w, kaplat::LParam l) {
        got.push_back({m, w, l});
        return kaplat::LParam(0);
    });
    EXPECT_TRUE(kaplat::Windows::Post(window, 0xC123, 7, 8));
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(dispatcher.DeliverAll(), 1u);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, 7u);
    EXPECT_EQ(got[0].lParam, 8);

    // Accepted while the window exists, then left without a receiver by Destroy before delivery.
    // The size stays 1, from the first message.
    EXPECT_TRUE(kaplat::Windows::Post(window, 0xC123, 1, 0));
    kaplat::Windows::Destroy(window);
    dispatcher.DeliverAll();
    EXPECT_EQ(got.size(), 1u);
    EXPECT_FALSE(kaplat::Windows::Post(window, 0xC123, 1, 0));
    EXPECT_FALSE(kaplat::Windows::Post(nullptr, 0xC123, 1, 0));
}

TEST(Windows, PostWithoutDispatcherFails)
{
    auto window = kaplat::Windows::Create([](uint32_t, kaplat::WParam, kaplat::LParam) { return kaplat::LParam(0); });
    EXPECT_FALSE(kaplat::Windows::Post(window, 0xC000, 0, 0));
    kaplat::Windows::Destroy(window);
}

TEST(Windows, PayloadIsACopyThatLivesUntilDelivery)
{
    testsupport::RecordingDispatcher dispatcher;
    std::wstring seen;
    auto window = kaplat::Windows::Create([&](uint32_t, kaplat::WParam, kaplat::LParam l) {
        // The payload travels as a pointer in lParam, so the text is copied out during the call
        // instead of keeping the pointer.
        seen = *reinterpret_cast<const std::wstring*>(l);
        return kaplat::LParam(0);
    });
    std::thread poster([&] {
        std::wstring text = L"RC 1285: Zeit\u00FCberschreitung";
        EXPECT_TRUE(kaplat::Windows::PostWithPayload(window, 0x400 + 123, 0, text));
        // Changes the sender's string after posting; the join below then guarantees that it is
        // destroyed before delivery. The receiver can see the old text only through a copy.
        text.assign(L"overwritten");
    });
    poster.join();
    ASSERT_TRUE(dispatcher.WaitFor(1, testsupport::kPatience));
    dispatcher.DeliverAll();
    EXPECT_EQ(seen, L"RC 1285: Zeit\u00FCberschreitung");
    kaplat::Windows::Destroy(window);
}

} // namespace
