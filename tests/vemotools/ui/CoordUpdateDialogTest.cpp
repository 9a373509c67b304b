/*
 * Drives the update dialog as a user would, through its buttons and table, and checks which
 * coordinates end up in the target list. The dialog is modal, so the steps run in a callback while
 * it is open, and the stored points are checked after it has closed. The file dialogs are tested
 * with a chooser function in place of a real window, which records each request and gives a
 * prepared answer.
 */
#include "vemotools/ui/CDlgCoordUpdate.h"
#include "vemotools/ui/KaKasoFileDialogs.h"

#include "tests/vemotools/CoordConflicts.h"
#include "tests/support/ModalDialog.h"
#include "uikit/KaFileDialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class CoordUpdateDialog : public testing::Test {
protected:
    // Finds the button by its exact shown text; when there is none the test fails but runs on, so
    // the dialog can still be closed.
    static void Press(QDialog& dialog, const QString& text)
    {
        for (auto* button : dialog.findChildren<QPushButton*>())
            if (button->text() == text)
                return button->click();
        ADD_FAILURE() << "no button " << text.toStdString();
    }

    // Both points differ in z only: 0 against 1 for point 1, and 5 against 7 for point 2.
    CoordConflicts conflicts{{KaPoint(1, 0, 0, 0), KaPoint(2, 5, 5, 5)}, {KaPoint(1, 0, 0, 1), KaPoint(2, 5, 5, 7)}};
    // These refer into conflicts, so they must stay declared after it.
    KaPointList& target = conflicts.target;
    KaCooListUpdateHelper& helper = conflicts.helper;
};

TEST_F(CoordUpdateDialog, TheUsersChoicesAreAppliedOnOk)
{
    int result = 0;
    kasotest::WithModalDialog([&] { result = DoDlgCoordUpdateKaVemo(nullptr, &helper); }, [&](QDialog& dialog) {
        auto* table = dialog.findChild<QTableWidget*>();
        ASSERT_EQ(table->rowCount(), 2);
        // The difference 7 - 5 = 2 is shown in thousandths, as 2000.0.
        EXPECT_EQ(table->item(1, 4)->text(), "2000.0");
        Press(dialog, QString::fromUtf8("Mittelwert bilden"));
        // The button has set the mean for the rows; this changes row 0 alone to the new value.
        // Point 2 keeps the mean, (5 + 7) / 2 = 6.
        static_cast<QComboBox*>(table->cellWidget(0, 5))->setCurrentIndex(1);
        Press(dialog, "OK");
    });
    EXPECT_EQ(result, ETSLayoutDialog::IdOk);
    EXPECT_EQ(target.Find(1u)->z, 1) << "taken";
    EXPECT_EQ(target.Find(2u)->z, 6) << "the mean";
}

TEST_F(CoordUpdateDialog, CancelKeepsEveryStoredPoint)
{
    int result = 0;
    kasotest::WithModalDialog([&] { result = DoDlgCoordUpdateKaVemo(nullptr, &helper); }, [&](QDialog& dialog) {
        // A choice is made before the cancel, to show that choices reach the points only on OK.
        Press(dialog, QString::fromUtf8("neuen Wert übernehmen"));
        Press(dialog, "Abbrechen");
    });
    EXPECT_EQ(result, ETSLayoutDialog::IdCancel);
    EXPECT_EQ(target.Find(1u)->z, 0);
    EXPECT_EQ(target.Find(2u)->z, 5);
}

TEST(KasoFileDialogs, OfferTheTypesFilesAndReturnTheChoice)
{
    std::vector<KaFileDialog::Request> requests;
    std::optional<std::wstring> answer = L"/tmp/punkte.coo";
    const auto previous = KaFileDialog::SetChooser([&](QWidget*, const KaFileDialog::Request& request) {
        requests.push_back(request);
        return answer;
    });
    std::wstring path = L"/start";
    EXPECT_NE(OpenKasoFileDlg(nullptr, 2, path), 0);
    EXPECT_EQ(path, L"/tmp/punkte.coo");
    // An empty answer stands for a cancelled dialog.
    answer.reset();
    EXPECT_EQ(SaveAsKasoFileDlg(nullptr, 2, path), 0);
    EXPECT_EQ(path, L"/tmp/punkte.coo") << "a cancel leaves the path";
    // The chooser refers to local variables of this test, so it must be replaced before they go.
    KaFileDialog::SetChooser(previous);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].save);
    EXPECT_EQ(requests[0].initialPath, L"/start");
    EXPECT_EQ(KaFileDialog::QtFilter(requests[0].filter), "Koordinaten-, GSI- oder Textdatei (*.coo *.gsi *.txt *.csv);;Alle Dateien (*)");
    EXPECT_TRUE(requests[1].save);
    EXPECT_EQ(requests[1].defaultExtension, L"coo");
}

} // namespace
