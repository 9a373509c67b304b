/*
 * Checks the message window through its static calls: the rows it shows, the sound played for a
 * message, the title and the stay-on-top flag. The fixture replaces the system sound player with
 * one that records aliases, and a fixed local time makes the time in front of a row predictable.
 * The window is a shared instance looked up with FindInstance, so a test that opens it must not
 * leave it to the next one.
 */
#include "app/ui/instrument/CDlgTheodolitMessage.h"

#include "tests/support/FixedLocalTime.h"
#include "uikit/KaSystemSound.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MessageWindow : public testing::Test {
protected:
    MessageWindow()
    {
        m_previous = KaSystemSound::SetPlayer([this](const std::string& alias) { sounds.push_back(alias); });
    }
    // Closes the shared window and gives back the previous player, because the recording lambda
    // holds this and must not outlive the fixture.
    ~MessageWindow() override
    {
        CDlgTheodolitMessage::CloseInstance();
        KaSystemSound::SetPlayer(m_previous);
    }
    // Needs an open window, since the result of FindInstance is dereferenced directly.
    static std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        QListWidget* list = CDlgTheodolitMessage::FindInstance()->List();
        for (int i = 0; i < list->count(); ++i)
            lines.push_back(list->item(i)->text().toStdString());
        return lines;
    }

    std::vector<std::string> sounds;
    FixedLocalTime time{2026, 3, 4, 14, 5, 9};

private:
    KaSystemSound::Player m_previous;
};

TEST_F(MessageWindow, EachReportIsALineWithItsTimeAndASound)
{
    EXPECT_EQ(CDlgTheodolitMessage::FindInstance(), nullptr);
    CDlgTheodolitMessage::ShowMessage(L"Fehler 1283: Neigung außerhalb");
    CDlgTheodolitMessage::ShowMessage(L"");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"14:05:09 : Fehler 1283: Neigung au\u00dferhalb", "14:05:09 : "}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"SystemExclamation", "SystemExclamation"}));
    EXPECT_EQ(CDlgTheodolitMessage::FindInstance()->windowTitle(), "Theodolit Fehler- und Statusmeldungen");
    EXPECT_TRUE(CDlgTheodolitMessage::FindInstance()->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(MessageWindow, AfterTheUserClosedItANewEmptyWindowOpens)
{
    CDlgTheodolitMessage::ShowMessage(L"eins");
    CDlgTheodolitMessage::FindInstance()->close();
    EXPECT_EQ(CDlgTheodolitMessage::FindInstance(), nullptr);
    CDlgTheodolitMessage::ShowMessage(L"zwei");
    EXPECT_EQ(Lines(), std::vector<std::string>{"14:05:09 : zwei"});
}

} // namespace
