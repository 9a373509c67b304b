/*
 * Checks when a property sheet builds, activates, leaves and destroys its pages, how it closes,
 * and that a dialog can be put on top without being hidden. The sheet and its pages append their
 * callbacks to one log, so the entries show the order of the calls. They hold the log by
 * reference, so a test must declare it before the sheet. The second lambda of a sheet test acts
 * while DoModal is still running.
 */
#include "uikit/ETSLayoutPropertyPage.h"
#include "uikit/ETSLayoutPropertySheet.h"
#include "uikit/KaMainWindow.h"

#include "tests/support/ModalDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A page that logs what the sheet asks of it and may refuse to be left.
class LoggingPage : public ETSLayoutPropertyPage {
public:
    LoggingPage(const char* name, std::vector<std::string>& log) : ETSLayoutPropertyPage(name), m_name(name), m_log(log) {}

    bool refuseLeaving = false;
    // Null until the page is first shown, since OnInitDialog creates the field; send keys only to
    // a page that has been built.
    QLineEdit* edit = nullptr;

    bool OnInitDialog() override
    {
        m_log.push_back(m_name + " init");
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
        return ETSLayoutPropertyPage::OnInitDialog();
    }
    bool OnSetActive() override
    {
        m_log.push_back(m_name + " set");
        return true;
    }
    bool OnKillActive() override
    {
        m_log.push_back(m_name + " kill");
        return !refuseLeaving;
    }
    void OnDestroy() override { m_log.push_back(m_name + " destroy"); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class TestSheet : public ETSLayoutPropertySheet {
public:
    // The pages get the parameter log, not m_log: members are initialised in the order of their
    // declaration, and m_log comes after the pages.
    explicit TestSheet(std::vector<std::string>& log, int select = 0)
        : ETSLayoutPropertySheet("Sheet", nullptr, select), first("A", log), second("B", log), third("C", log), m_log(log)
    {
        AddPage(&first);
        AddPage(&second);
        AddPage(&third);
    }

    bool allowClose = true;
    bool swallowKeys = false;

    LoggingPage first;
    LoggingPage second;
    LoggingPage third;

protected:
    void CreateControls(QHBoxLayout* pane) override
    {
        auto* extra = new QPushButton("Extra", this);
        pane->addWidget(extra);
        // GetButton(ButtonCancel) gives null afterwards, yet closing the sheet still ends it with
        // IdCancel.
        DestroyButton(ButtonCancel);
    }
    bool OnSysClose() override
    {
        m_log.push_back("close box");
        return allowClose;
    }
    bool PreTranslateMessage(QObject*, QEvent* event) override
    {
        // The cast holds only for key events, so the sheet must pass no other kind here. Returning
        // true uses the key up.
        const auto key = static_cast<QKeyEvent*>(event)->key();
        return swallowKeys && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape);
    }

private:
    std::vector<std::string>& m_log;
};

using Log = std::vector<std::string>;

TEST(PropertySheet, BuildsPagesWhenFirstShownAndDestroysOnlyThoseAtTheEnd)
{
    Log log;
    TestSheet sheet(log, 1);
    EXPECT_TRUE(log.empty()) << "nothing is built before the sheet is";
    int result = 0;
    kasotest::WithModalDialog([&] { result = sheet.DoModal(); }, [&](QDialog&) {
        EXPECT_EQ(log, (Log{"B init", "B set"}));
        EXPECT_FALSE(sheet.first.IsCreated());
        EXPECT_EQ(sheet.findChild<QTabBar*>()->currentIndex(), 1);
        // Leaving comes before building: B gets its kill first, then C its init and set. A is not
        // shown at all, so it has neither init nor destroy in the log.
        ASSERT_TRUE(sheet.SetActivePage(&sheet.third));
        EXPECT_TRUE(sheet.third.IsActive());
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
    });
    EXPECT_EQ(result, ETSLayoutPropertySheet::IdOk);
    EXPECT_EQ(log, (Log{"B init", "B set", "B kill", "C init", "C set", "C kill", "B destroy", "C destroy"}));
    EXPECT_EQ(sheet.GetButton(ETSLayoutPropertySheet::ButtonCancel), nullptr);
}

TEST(PropertySheet, APageThatRefusesToBeLeftKeepsItsTabAndTheSheet)
{
    Log log;
    TestSheet sheet(log);
    kasotest::WithModalDialog([&] { sheet.DoModal(); }, [&](QDialog&) {
        sheet.first.refuseLeaving = true;
        auto* tabs = sheet.findChild<QTabBar*>();
        tabs->setCurrentIndex(2); // as a click on the tab does
        // A refusal must also undo the tab bar's own move to 2, or the marked tab and the page
        // shown would disagree.
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(sheet.GetActivePage(), &sheet.first);
        EXPECT_FALSE(sheet.third.IsCreated());
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
        EXPECT_TRUE(sheet.isVisible()) << "OK waits for the page";
        sheet.first.refuseLeaving = false;
        tabs->setCurrentIndex(2);
        EXPECT_EQ(sheet.GetActivePage(), &sheet.third);
    });
}

TEST(PropertySheet, TheCloseBoxAsksAndKeysPassTheSheetFirst)
{
    Log log;
    TestSheet sheet(log);
    int result = 0;
    kasotest::WithModalDialog([&] { result = sheet.DoModal(); }, [&](QDialog&) {
        sheet.allowClose = false;
        sheet.close();
        EXPECT_TRUE(sheet.isVisible());
        sheet.swallowKeys = true;
        // In a QDialog, Escape rejects and Return presses the default button, so either would end
        // the sheet if it were not stopped.
        QTest::keyClick(sheet.first.edit, Qt::Key_Escape);
        QTest::keyClick(sheet.first.edit, Qt::Key_Return);
        EXPECT_TRUE(sheet.isVisible()) << "neither key ends the sheet";
        sheet.swallowKeys = false;
        sheet.allowClose = true;
        sheet.close();
    });
    EXPECT_EQ(result, ETSLayoutPropertySheet::IdCancel);
    // Two entries for the two close() calls: the swallowed Escape did not reach the close box
    // handler.
    EXPECT_EQ(std::count(log.begin(), log.end(), "close box"), 2);
}

// Putting the main window on top and back must not hide it: a modal dialog that was hidden would stop running.
TEST(MainWindow, StaysOnTopWhileAModalDialogGoesOnRunning)
{
    QDialog dialog;
    bool stillRunning = false;
    QTimer::singleShot(0, &dialog, [&] {
        // Plain setWindowFlags hides a visible widget, and hiding a dialog ends its exec(). The
        // inner timer therefore shows that the loop still runs, and the result 7 tells an end by
        // done() from a rejection, which gives 0.
        KaMainWindow::SetStaysOnTop(&dialog, true);
        EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(dialog.isVisible());
        QTimer::singleShot(0, &dialog, [&] {
            stillRunning = true;
            KaMainWindow::SetStaysOnTop(&dialog, false);
            dialog.done(7);
        });
    });
    EXPECT_EQ(dialog.exec(), 7);
    EXPECT_TRUE(stillRunning);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace
