// The remote control: the pad's logic as it turns pointer, press and key events into commands, and the window.

#include "app/ui/instrument/CDlgVemoPositioning.h"
#include "app/ui/instrument/CJoystickCtrl.h"
#include "app/ui/instrument/KaJoystickModel.h"
#include "uikit/KaMainWindow.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the pad's model directly, without a window, and records each command its callbacks emit
// as a line of text in one shared list. The tests feed press, move, release and key events and
// compare that list, clearing it between phases so that each comparison covers only the latest
// events. A last test opens the real window beside a main window and checks that there is one
// instance at a time.
class Joystick : public testing::Test {
protected:
    Joystick()
        : model({[this](double x, double y) { sent.push_back("move " + Rate(x) + " " + Rate(y)); },
                 [this] { sent.push_back("search"); },
                 [this](bool on) { sent.push_back(on ? "lock on" : "lock off"); }})
    {
        // Puts the centre at (100, 50), so full deflection is 100 across and 50 down; the expected
        // rates below rest on this.
        model.Layout(200, 100);
    }
    // Rates become whole ten-thousandths; rounding, not truncating, keeps a product just below 1
    // from turning into 0.
    static std::string Rate(double rate) { return std::to_string(int(std::lround(rate * 10000))); }

    // Declared before the model, so it exists for as long as the model's callbacks can append to
    // it.
    std::vector<std::string> sent;
    KaJoystickModel model;
};

TEST_F(Joystick, ThePointersDistanceFromTheCentreSetsTheSquaredRate)
{
    model.Press(100, 50);
    EXPECT_EQ(sent, std::vector<std::string>{"move 0 0"});
    EXPECT_TRUE(model.IsMoving());
    // Half deflection: 50 / 100 = 0.5, squared 0.25, recorded as 2500. The sign survives the
    // squaring, as the negative rates below show.
    model.Move(150, 50);
    model.Move(200, 50);
    model.Move(400, 0); // captured beyond the pad: the edge's rate
    model.Move(0, 50);
    model.Release(0, 50);
    EXPECT_EQ(sent, (std::vector<std::string>{"move 0 0", "move 2500 0", "move 10000 0", "move 10000 -10000",
                                              "move -10000 0", "move 0 0"}));
    EXPECT_FALSE(model.IsMoving());
    sent.clear();
    model.Move(160, 40);
    EXPECT_TRUE(sent.empty()) << "without a press nothing is sent";
}

TEST_F(Joystick, TheBottomFieldsSearchAndLock)
{
    const auto& search = model.SearchField();
    const auto& lock = model.LockField();
    EXPECT_EQ(search.top, 86);
    EXPECT_EQ(search.right, 101);
    EXPECT_EQ(lock.left, 100);
    model.Press(10, 90);
    model.Release(10, 90);
    EXPECT_EQ(sent, std::vector<std::string>{"search"}) << "a release after a press in the search field stops nothing";

    sent.clear();
    model.Press(150, 90);
    model.Release(150, 90);
    EXPECT_TRUE(model.IsLocked());
    model.Press(20, 20);
    model.Move(30, 30);
    model.Release(30, 30);
    EXPECT_EQ(sent, std::vector<std::string>{"lock on"}) << "while locked the pad sends nothing";
    // The press alone toggles the lock, so "lock off" is there before any release.
    model.Press(150, 90);
    EXPECT_EQ(sent.back(), "lock off");
    EXPECT_FALSE(model.IsLocked());
}

TEST_F(Joystick, CtrlDrivesAtThePointerAndArrowsMoveIt)
{
    model.CtrlDown();
    model.Arrow(1, 0);
    model.Arrow(0, 1);
    model.CtrlUp();
    // One step right is (1/100)² = 0.0001, recorded as 1; one step down is (1/50)² = 0.0004,
    // recorded as 4. Letting go of Ctrl sends the stop but leaves the pointer where it is.
    EXPECT_EQ(sent, (std::vector<std::string>{"move 0 0", "move 1 0", "move 1 4", "move 0 0"}));
    EXPECT_EQ(model.PointerX(), 101);
    EXPECT_EQ(model.PointerY(), 51);
    EXPECT_FALSE(model.IsMoving());
    sent.clear();
    model.Shift();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(model.PointerY(), 50);
    EXPECT_FALSE(model.IsCentred());
    model.Arrow(-5, 0);
    model.Layout(200, 100);
    EXPECT_EQ(model.PointerX(), 100) << "the next drawing puts the pointer back into the centre";
}

TEST(RemoteControl, OpensOnceBesideTheMainWindow)
{
    QWidget main;
    main.setGeometry(400, 200, 300, 300);
    main.show();
    QWidget* previous = KaMainWindow::Set(&main);
    CDlgVemoPositioning* first = CDlgVemoPositioning::ShowDialog(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CDlgVemoPositioning::ShowDialog(nullptr), first);
    // QRect's right() is the last pixel inside the frame, hence the + 1 for adjoining frames.
    EXPECT_EQ(first->frameGeometry().right() + 1, main.frameGeometry().left());
    EXPECT_EQ(first->frameGeometry().top(), main.frameGeometry().top());
    EXPECT_EQ(first->windowTitle(), "Fernsteuerung");
    QTest::mouseClick(first->Joystick(), Qt::LeftButton, {}, first->Joystick()->rect().center());
    EXPECT_FALSE(first->Joystick()->Model().IsMoving());
    first->close();
    EXPECT_EQ(CDlgVemoPositioning::FindDialog(), nullptr);
    CDlgVemoPositioning::ShowDialog(nullptr);
    CDlgVemoPositioning::CloseDialog();
    EXPECT_EQ(CDlgVemoPositioning::FindDialog(), nullptr);
    // Restores the earlier main window before the local widget is destroyed, so no pointer to it
    // stays behind.
    KaMainWindow::Set(previous);
}

} // namespace
