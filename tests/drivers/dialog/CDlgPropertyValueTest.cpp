#include "drivers/common/CDlgPropertyValue.h"
#include "drivers/common/CDriverSettings.h"
#include "drivers/common/DriverStrings.h"
#include "tests/drivers/dialog/DialogDriving.h"
#include "tests/support/TempRegistry.h"
#include "tests/support/WaitUntil.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <string>

namespace {

// The acknowledge text holds raw control characters, as the Topcon blocks do.
const std::string kAck = "\x06" "006\x03\\r\\n";

DriverSettingsLayout ViewLayout()
{
    DriverSettingsLayout layout;
    layout.driverKey = "ViewProbe";
    layout.texts = {{"ACK", kAck, vemo::kCapAcknowledge}, {"GETMEASALL", "FMS\\r", vemo::kCapMeasureAll}};
    layout.defaultDevice.terminator = '\r';
    layout.defaultDevice.angleError = 1.5;
    return layout;
}

PropertyDialogTemplate ViewTemplate()
{
    PropertyDialogTemplate dialog;
    dialog.title = L"Probe Konfiguration ";
    dialog.layout = {.dialog = {0, 0, 320, 166},
                     .propertyLabel = {4, 4, 103, 8},
                     .valueLabel = {216, 4, 65, 8},
                     .tree = {4, 16, 209, 144},
                     .reset = {216, 116, 100, 14},
                     .cancel = {216, 148, 50, 14},
                     .ok = {268, 148, 50, 14}};
    dialog.groups = {PropertyDialogTemplate::TextGroup(kStrSentData, {{kStrCommandAck, "ACK"},
                                                                       {kStrCommandMeasureAll, "GETMEASALL"}}),
                     PropertyDialogTemplate::DeviceGroup()};
    return dialog;
}

const QString kAngle = QString::fromUtf8("Fehler Winkelmessung [mgon]");
const QString kAckLabel = QString::fromUtf8("Befehl ACK");

class PropertyDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kPatienceMs));
    }

    kasotest::TempRegistry reg;
    CDriverSettings settings{ViewLayout()};
    CDlgPropertyValue dialog{settings, ViewTemplate()};
};

TEST_F(PropertyDialog, ShowsTheOpenTreeAndTheEditorOfTheSelectedItemBesideIt)
{
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Probe Konfiguration "));
    bool allOpen = false;
    EXPECT_EQ(kasotest::TreeLabels(dialog, &allOpen),
              (std::vector<QString>{"Gesendete Daten", "  Befehl ACK", "  Befehl Messung  (ALL)",
                                    QString::fromUtf8("Geräteparameter"), "  Parallelabstand [mm]",
                                    "  Absoluter Fehler Streckenmessung [mm]", "  Relativer Fehler Streckenmessung [ppm]",
                                    "  Fehler Winkelmessung [mgon]"}));
    EXPECT_TRUE(allOpen);
    EXPECT_EQ(kasotest::Editor(dialog), nullptr);

    ASSERT_TRUE(kasotest::ClickNode(dialog, kAngle));
    QLineEdit* editor = kasotest::Editor(dialog);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "1.5");
    EXPECT_TRUE(editor->isVisible());
    QLabel* value = nullptr;
    for (auto* label : dialog.findChildren<QLabel*>())
        if (label->text() == "Wert:")
            value = label;
    ASSERT_NE(value, nullptr);
    const QRect tree = kasotest::Tree(dialog)->geometry();
    EXPECT_EQ(editor->geometry(), QRect(QPoint(value->x(), tree.top()),
                                        QPoint(kasotest::Button(dialog, "OK")->geometry().right(), tree.top() + 19)));

    // A group closes the editor and opens none.
    ASSERT_TRUE(kasotest::ClickNode(dialog, QString::fromUtf8("Geräteparameter")));
    EXPECT_EQ(kasotest::Editor(dialog), nullptr);
    EXPECT_EQ(kasotest::Tree(dialog)->currentItem(), kasotest::Node(dialog, QString::fromUtf8("Geräteparameter")));
}

TEST_F(PropertyDialog, ControlCharactersOfATextPassThroughItsEditor)
{
    ASSERT_TRUE(kasotest::ClickNode(dialog, kAckLabel));
    ASSERT_TRUE(kasotest::ClickNode(dialog, "Befehl Messung  (ALL)"));
    kasotest::Press(dialog, "OK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.Text("ACK"), kAck);
}

TEST_F(PropertyDialog, ANumberItemHoldingNoNumberKeepsTheSelectionAndSaysWhy)
{
    ASSERT_TRUE(kasotest::EditNode(dialog, kAngle, "1,5"));
    QTreeWidgetItem* angle = kasotest::Node(dialog, kAngle);

    // Neither the mouse nor the keyboard moves the selection away.
    ASSERT_TRUE(kasotest::ClickNode(dialog, kAckLabel));
    QTest::keyClick(kasotest::Tree(dialog), Qt::Key_Up);
    QTreeWidget* tree = kasotest::Tree(dialog);
    EXPECT_EQ(tree->currentItem(), angle);
    EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>{angle});
    ASSERT_NE(kasotest::Editor(dialog), nullptr);
    EXPECT_EQ(kasotest::Editor(dialog)->text(), "1,5");
    EXPECT_EQ(QApplication::focusWidget(), kasotest::Editor(dialog));
    ASSERT_EQ(reg.Messages().size(), 2u);
    EXPECT_EQ(reg.Messages().front(), "Fehler Winkelmessung [mgon]:\nBitte geben Sie eine Zahl ein.");

    // OK keeps the dialog open as well.
    kasotest::Press(dialog, "OK");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(reg.Messages().size(), 3u);
    EXPECT_EQ(double(settings.Device().angleError), 1.5);

    ASSERT_TRUE(kasotest::EditNode(dialog, kAngle, "2.5"));
    kasotest::Press(dialog, "OK");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(double(settings.Device().angleError), 2.5);
}

TEST_F(PropertyDialog, ResetFillsTheTreeAgainWithTheDefaultsAndCancelKeepsTheSettings)
{
    settings.Device().angleError = 9;
    settings.Text("GETMEASALL") = "MINE";
    CDlgPropertyValue mine(settings, ViewTemplate());
    mine.show();
    ASSERT_TRUE(kasotest::EditNode(mine, kAngle, "3"));
    const auto labels = kasotest::TreeLabels(mine);

    kasotest::Press(mine, QString::fromUtf8("Rücksetzen"));
    EXPECT_TRUE(mine.isVisible());
    EXPECT_EQ(kasotest::Editor(mine), nullptr);
    bool allOpen = false;
    EXPECT_EQ(kasotest::TreeLabels(mine, &allOpen), labels);
    EXPECT_TRUE(allOpen);
    ASSERT_TRUE(kasotest::ClickNode(mine, kAngle));
    EXPECT_EQ(kasotest::Editor(mine)->text(), "1.5");
    ASSERT_TRUE(kasotest::ClickNode(mine, "Befehl Messung  (ALL)"));
    EXPECT_EQ(kasotest::Editor(mine)->text(), "FMS\\r");

    kasotest::Press(mine, "Abbrechen");
    EXPECT_EQ(mine.result(), QDialog::Rejected);
    EXPECT_EQ(double(settings.Device().angleError), 9);
    EXPECT_EQ(settings.Text("GETMEASALL"), "MINE");
}

} // namespace
