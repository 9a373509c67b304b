#include "core/logging/KaProgressBarRouter.h"
#include "platform/RegisteredMessages.h"
#include "platform/Windows.h"
#include "tests/support/RecordingDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Received {
    uint32_t message;
    kaplat::WParam wParam;
    kaplat::LParam lParam;
    std::wstring text;
};

// A host window that records the progress messages it handles, reading the text as the host does.
class ProgressHost : public testing::Test {
protected:
    ProgressHost()
    {
        window = kaplat::Windows::Create([this](uint32_t message, kaplat::WParam w, kaplat::LParam l) {
            received.push_back({message, w, l, KaProgressBarRouter::GetProgressBarText()});
            return kaplat::LParam(0);
        });
        KaProgressBarRouter::SetMsgHWND(window);
    }
    ~ProgressHost() override
    {
        KaProgressBarRouter::SetMsgHWND(nullptr);
        kaplat::Windows::Destroy(window);
    }

    testsupport::RecordingDispatcher dispatcher;
    kaplat::WindowHandle window = nullptr;
    std::vector<Received> received;
};

TEST_F(ProgressHost, MessagesAreRegisteredOnceUnderTheirNames)
{
    const uint32_t show = KaProgressBarRouter::GetMsgShowProgressBar();
    EXPECT_GE(show, kaplat::RegisteredMessages::FirstId);
    EXPECT_EQ(show, KaProgressBarRouter::GetMsgShowProgressBar());
    EXPECT_EQ(show, kaplat::RegisteredMessages::Register("MsgKaShowProgressbar"));
    EXPECT_EQ(KaProgressBarRouter::GetMsgSetProgressBarPos(), kaplat::RegisteredMessages::Register("MsgKaSetProgressBarPos"));
    EXPECT_EQ(KaProgressBarRouter::GetMsgHideProgresBar(), kaplat::RegisteredMessages::Register("MsgKaHideProgresBar"));
    EXPECT_NE(KaProgressBarRouter::GetMsgSetProgressBarPos(), show);
}

TEST_F(ProgressHost, ShowMoveAndHideArePostedWithTheirParameters)
{
    EXPECT_NE(KaProgressBarRouter::ShowProgressBar(L"Lese Punktwolke …", -5, 250), 0);
    EXPECT_NE(KaProgressBarRouter::SetProgressBarPos(-3), 0);
    EXPECT_NE(KaProgressBarRouter::SetProgressBarPos(120), 0);
    EXPECT_NE(KaProgressBarRouter::HideProgressBar(), 0);
    EXPECT_TRUE(received.empty()); // posted, not sent
    ASSERT_EQ(dispatcher.Pending().size(), 4u);
    for (const kaplat::PostedMessage& message : dispatcher.Pending())
        EXPECT_EQ(message.window, window);

    dispatcher.DeliverAll();
    ASSERT_EQ(received.size(), 4u);
    const uint32_t show = KaProgressBarRouter::GetMsgShowProgressBar();
    const uint32_t pos = KaProgressBarRouter::GetMsgSetProgressBarPos();
    EXPECT_EQ(received[0].message, show);
    EXPECT_EQ(static_cast<int>(received[0].wParam), -5);
    EXPECT_EQ(received[0].lParam, 250);
    EXPECT_EQ(received[0].text, L"Lese Punktwolke …");
    EXPECT_EQ(received[1].message, pos);
    EXPECT_EQ(static_cast<int>(received[1].wParam), -3);
    EXPECT_EQ(received[1].lParam, 0);
    EXPECT_EQ(received[2].wParam, 120u);
    EXPECT_EQ(received[3].message, KaProgressBarRouter::GetMsgHideProgresBar());
    EXPECT_EQ(received[3].wParam, 0u);
    EXPECT_EQ(received[3].lParam, 0);
    EXPECT_EQ(KaProgressBarRouter::GetProgressBarLower(), -5);
    EXPECT_EQ(KaProgressBarRouter::GetProgressBarUpper(), 250);
    EXPECT_EQ(KaProgressBarRouter::GetProgressBarPos(), 120);
}

TEST_F(ProgressHost, WithoutWindowValuesAreStoredAndNothingIsPosted)
{
    KaProgressBarRouter::SetMsgHWND(nullptr);
    EXPECT_EQ(KaProgressBarRouter::ShowProgressBar(L"ohne Fenster", 1, 9), 0);
    EXPECT_EQ(KaProgressBarRouter::SetProgressBarPos(4), 0);
    EXPECT_EQ(KaProgressBarRouter::HideProgressBar(), 0);
    EXPECT_TRUE(dispatcher.Pending().empty());
    EXPECT_STREQ(KaProgressBarRouter::GetProgressBarText(), L"ohne Fenster");
    EXPECT_EQ(KaProgressBarRouter::GetProgressBarLower(), 1);
    EXPECT_EQ(KaProgressBarRouter::GetProgressBarUpper(), 9);
    EXPECT_EQ(KaProgressBarRouter::GetProgressBarPos(), 4);
}

TEST_F(ProgressHost, PostingToADestroyedWindowReturnsZero)
{
    kaplat::Windows::Destroy(window);
    EXPECT_EQ(KaProgressBarRouter::ShowProgressBar(L"x", 0, 100), 0);
    EXPECT_EQ(KaProgressBarRouter::SetProgressBarPos(1), 0);
    EXPECT_EQ(KaProgressBarRouter::HideProgressBar(), 0);
}

TEST_F(ProgressHost, LongTextIsCut)
{
    const std::wstring text(5000, L't');
    KaProgressBarRouter::ShowProgressBar(text.c_str(), 0, 100);
    EXPECT_EQ(std::wstring(KaProgressBarRouter::GetProgressBarText()), std::wstring(KaProgressBarRouter::TextSize - 1, L't'));
}

} // namespace
