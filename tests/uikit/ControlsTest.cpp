#include "uikit/CGroupCheck.h"
#include "uikit/CHistoryCombo.h"
#include "uikit/CStaticEx.h"
#include "uikit/KaAppProfile.h"
#include "uikit/KaFileDialog.h"
#include "uikit/KaQtPlatform.h"

#include "platform/Registry.h"
#include "platform/UrlOpener.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/TempRegistry.h"
#include "tests/support/WaitUntil.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

TEST(HistoryCombo, KeepsTheNewestFirstWithoutTwinsAcrossASaveAndLoad)
{
    kasotest::TempRegistry registry;
    KaAppProfile::SetRoot("Software\\Dravenko\\KaVemoV9\\KaVemo");
    {
        CHistoryCombo combo;
        combo.LoadHistory("KaVemoSettings", "KaVemoProjectFiles");
        combo.SetMaxHistoryItems(3);
        for (const wchar_t* path : {L"/a.vpx", L"/b.vpx", L"/a.vpx", L"/c.vpx", L"/d.vpx"})
            combo.AddString(path);
        combo.setEditText("/d.vpx");
        combo.SaveHistory(true);
    }
    EXPECT_EQ(kaplat::Registry::GetText("Software\\Dravenko\\KaVemoV9\\KaVemo\\KaVemoSettings", "KaVemoProjectFiles0"), "/d.vpx");
    CHistoryCombo again;
    again.SetMaxHistoryItems(3);
    EXPECT_EQ(again.LoadHistory("KaVemoSettings", "KaVemoProjectFiles"), L"/d.vpx");
    ASSERT_EQ(again.count(), 3);
    EXPECT_EQ(again.itemText(0), "/d.vpx");
    EXPECT_EQ(again.itemText(1), "/c.vpx");
    EXPECT_EQ(again.itemText(2), "/a.vpx");
    KaAppProfile::SetRoot("");
}

// The shown text and the selected entry agree after every change of the list; leaving the field chooses
// nothing, while a pick from the list, an arrow key and Return on the text each choose once.
TEST(HistoryCombo, ChoosesOnlyWhatTheUserPicksOrConfirms)
{
    QWidget window;
    auto* combo = new CHistoryCombo(0, &window);
    auto* other = new QLineEdit(&window);
    combo->move(0, 0);
    other->move(0, 40);
    std::vector<std::wstring> chosen;
    combo->SetChoiceHandler([&](const std::wstring& text) { chosen.push_back(text); });
    const auto agree = [&] { EXPECT_EQ(combo->currentIndex(), combo->findText(combo->currentText())); };
    combo->AddString(L"/b.vpx");
    combo->SelectText(L"/b.vpx");
    combo->AddString(L"/a.vpx");
    agree();
    EXPECT_EQ(combo->currentText(), "/b.vpx") << "the shown entry stays";
    combo->SelectText(L"/gone.vpx");
    EXPECT_EQ(combo->currentIndex(), -1);
    combo->SelectText(L"/a.vpx");
    EXPECT_EQ(combo->currentIndex(), 0);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, testsupport::kPatienceMs));

    // Typed to the other entry's name and left: nothing chosen.
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "/b.vpx");
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_TRUE(chosen.empty());
    combo->SelectText(L"/a.vpx");
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_TRUE(chosen.empty());

    // Neither the arrow keys nor the wheel step to another entry: Down opens the list to pick from.
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp}) {
        QTest::keyClick(combo, key);
        combo->hidePopup();
    }
    QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(combo->currentText(), "/a.vpx");
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }, testsupport::kPatienceMs))
        << "Down opens the list";
    combo->hidePopup();
    emit combo->activated(1);
    EXPECT_EQ(chosen, std::vector<std::wstring>{L"/b.vpx"});
    agree();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "/new.vpx");
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(chosen, (std::vector<std::wstring>{L"/b.vpx", L"/new.vpx"}));
    agree();
    emit combo->activated(0);
    EXPECT_EQ(chosen.back(), L"/a.vpx");
    EXPECT_EQ(chosen.size(), 3u);
    agree();
}

TEST(FileDialog, TurnsWindowsFiltersIntoQtFilters)
{
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"KaVemo Projektdatei  (*.vpx)|*.vpx|All Files (*.*)|*.*||", "KaVemo Projektdatei (*.vpx);;All Files (*)"},
        {L"Koordinaten|*.coo;*.gsi||", "Koordinaten (*.coo *.gsi)"},
        {L"", ""},
    };
    for (const auto& [windows, qt] : cases)
        EXPECT_EQ(KaFileDialog::QtFilter(windows), qt);
}

// A save dialog asks before it names an existing file unless the caller asks itself.
TEST(FileDialog, ASaveAsksBeforeReplacingUnlessTheCallerDoes)
{
    for (const bool confirm : {true, false}) {
        KaFileDialog::Request request;
        request.save = true;
        request.confirmReplace = confirm;
        bool asks = !confirm;
        kasotest::WithModalDialog([&] { KaFileDialog::Run(nullptr, request); }, [&](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr);
            asks = !files->testOption(QFileDialog::DontConfirmOverwrite);
        });
        EXPECT_EQ(asks, confirm);
    }
}

TEST(Controls, ALinkTextOpensItsAddressAndAGroupCheckSwitchesItsGroup)
{
    std::vector<std::string> opened;
    const auto previous = kaplat::UrlOpener::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    CStaticEx link;
    link.setText("Mail");
    link.SetLink(true, L"mailto:info@example.org");
    link.resize(80, 20);
    QTest::mouseClick(&link, Qt::LeftButton);
    CStaticEx plain;
    plain.setText("plain");
    plain.resize(80, 20);
    QTest::mouseClick(&plain, Qt::LeftButton);
    kaplat::UrlOpener::SetOpener(previous);
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:info@example.org"});

    QGroupBox group;
    auto* check = new CGroupCheck(&group);
    auto* edit = new QLineEdit(&group);
    check->SetGroupbox(&group);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(check->isEnabled());
    check->SetCheck(true);
    EXPECT_TRUE(edit->isEnabled());
}

TEST(QtPlatform, PostsFromAnyThreadAreDeliveredInTheEventLoop)
{
    KaQtPlatform platform("KaVemo");
    std::vector<std::wstring> received;
    std::thread::id deliveredOn;
    const kaplat::WindowHandle window = kaplat::Windows::Create([&](uint32_t message, kaplat::WParam, kaplat::LParam lParam) {
        if (message == 0x400 + 123) {
            received.push_back(*reinterpret_cast<const std::wstring*>(lParam));
            deliveredOn = std::this_thread::get_id();
        }
        return kaplat::LParam(1);
    });
    std::thread sender([window] { EXPECT_TRUE(kaplat::Windows::PostText(window, 0x400 + 123, 0, L"Fehler 42")); });
    sender.join();
    EXPECT_TRUE(received.empty()) << "nothing is delivered outside the event loop";
    QTRY_COMPARE(received.size(), std::size_t(1));
    EXPECT_EQ(received[0], L"Fehler 42");
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    kaplat::Windows::Destroy(window);
}

// The event queue orders the sender's writes before the delivery, also when the queue is emptied straight
// away and not by a pass of the event loop; ThreadSanitizer must see that order too.
TEST(QtPlatform, WhatTheSenderWroteBeforePostingIsSeenByTheDelivery)
{
    KaQtPlatform platform("KaVemo");
    std::vector<int> written;
    std::vector<int> seen;
    const kaplat::WindowHandle window = kaplat::Windows::Create([&](uint32_t message, kaplat::WParam, kaplat::LParam) {
        if (message == 0x400 + 124)
            seen = written;
        return kaplat::LParam(1);
    });
    // Relaxed: the flag tells the test that the post is done and orders nothing.
    std::atomic<bool> posted{false};
    std::thread sender([&] {
        written = {1, 2, 3};
        EXPECT_TRUE(kaplat::Windows::Post(window, 0x400 + 124, 0, 0));
        posted.store(true, std::memory_order_relaxed);
    });
    EXPECT_TRUE(testsupport::WaitUntil([&] { return posted.load(std::memory_order_relaxed); },
                                       std::chrono::milliseconds(5000)));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    sender.join();
    kaplat::Windows::Destroy(window);
}

TEST(QtPlatform, MessageBoxesAnswerWithTheButtonsResult)
{
    KaQtPlatform platform("KaVemo");
    struct Case {
        unsigned type;
        const char* press; // null: close the box
        int result;
    };
    using Box = kaplat::MessageBox;
    const Case cases[] = {
        {Box::YesNoCancel, "&Nein", Box::IdNo},
        {Box::YesNoCancel, nullptr, Box::IdCancel},
        {Box::YesNo, "&Ja", Box::IdYes},
        {Box::Ok | Box::IconError, "OK", Box::IdOk},
        // Return takes the default button, Escape the last one.
        {Box::YesNo, "Return", Box::IdYes},
        {Box::YesNo | Box::DefaultButton2, "Return", Box::IdNo},
        {Box::YesNoCancel | Box::DefaultButton2, "Return", Box::IdNo},
        {Box::YesNo, "Escape", Box::IdNo},
        {Box::YesNoCancel, "Escape", Box::IdCancel},
    };
    for (const Case& c : cases) {
        int result = 0;
        kasotest::WithModalDialog([&] { result = kaplat::MessageBox::Show("Frage?", "", c.type); }, [&](QDialog& box) {
            EXPECT_EQ(box.windowTitle(), "KaVemo");
            const std::string press = c.press ? c.press : "";
            if (press == "Return" || press == "Escape") {
                QTest::keyClick(&box, press == "Return" ? Qt::Key_Return : Qt::Key_Escape);
            } else if (c.press) {
                for (auto* button : box.findChildren<QPushButton*>())
                    if (button->text() == c.press)
                        button->click();
            } else {
                box.reject();
            }
        });
        EXPECT_EQ(result, c.result) << c.type << " " << (c.press ? c.press : "closed");
    }
}

// A question or dialog that opens while a window is kept above the others (a message window) is kept above
// too, so that it does not open beneath it; without such a window it stays an ordinary window.
TEST(QtPlatform, ModalWindowsOpenAboveAWindowKeptOnTop)
{
    KaQtPlatform platform("KaVemo");
    QWidget main;
    main.show();
    const auto openedAbove = [&](const std::function<void()>& open) {
        bool above = false;
        kasotest::WithModalDialog(open, [&](QDialog& dialog) {
            above = dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        });
        return above;
    };
    const auto question = [] { kaplat::MessageBox::Show("Frage?", "", kaplat::MessageBox::YesNo); };
    const auto dialog = [&] {
        QDialog plain(&main);
        plain.exec();
    };
    EXPECT_FALSE(openedAbove(question));
    EXPECT_FALSE(openedAbove(dialog));
    QDialog messages(&main, Qt::Dialog | Qt::WindowStaysOnTopHint);
    messages.show();
    EXPECT_TRUE(openedAbove(question));
    EXPECT_TRUE(openedAbove(dialog));
    messages.hide();
    EXPECT_FALSE(openedAbove(question)) << "only while such a window shows";

    // The message window opens while a question runs: the question comes back above it.
    bool cameBack = false;
    kasotest::WithModalDialog(question, [&](QDialog& box) {
        messages.show();
        cameBack = QTest::qWaitFor([&] { return box.windowFlags().testFlag(Qt::WindowStaysOnTopHint); },
                                   testsupport::kPatienceMs);
    });
    EXPECT_TRUE(cameBack);
}

} // namespace
