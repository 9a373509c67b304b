// The measurement list and the offline page, the manual measurement dialog, the control-point selection
// dialog and the frame group helper.
#include "app/instrument/CVemoDriver.h"
#include "app/instrument/KaTheodolit.h"
#include "app/ui/station/CDlgSelCoo.h"
#include "app/ui/instrument/CDlgVemoFake.h"
#include "app/ui/sheet/CFrameGroup.h"
#include "app/ui/offline/CPropPageOffline.h"
#include "app/ui/measure/CVemoMeasurementListCtrl.h"
#include "app/ui/instrument/KaManualMeasurement.h"
#include "app/ui/measure/KaVemoMeasurementText.h"
#include "core/points/KaPointList.h"
#include "core/util/KaTextCodec.h"
#include "platform/Windows.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RecordingDispatcher.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TempRegistry.h"
#include "uikit/KaFileDialog.h"
#include "vemotools/ui/CCoordListCtrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <numbers>

namespace {

using Text = KaVemoMeasurementText;

// Fills in the same values whatever the flags are, so a test can tell a value that is hidden for
// lack of its flag from one that was never there.
MeasurementRecord OfflineRecord(std::uint32_t flags)
{
    MeasurementRecord record{};
    record.flags = flags;
    record.pointNumber = 17;
    // The record keeps 500 gon minus the reading, in radians: a reading of 100.5 gon is stored as
    // 399.5 gon, and the cell text has to turn it back into 100.500.
    record.hz = 5 * std::numbers::pi / 2 - 100.5 * std::numbers::pi / 200; // reading 100.5 gon
    record.v = 99.25 * std::numbers::pi / 200;
    record.slopeDistance = 12.3456;
    record.code1 = 3;
    record.code2 = 8;
    record.reflectorHeight = 1.5;
    record.instrumentHeight = 1.62;
    record.instrumentError = -1285;
    return record;
}

// A list control whose cells the test reads.
class ListProbe : public CVemoMeasurementListCtrl {
public:
    using CVemoMeasurementListCtrl::CompareItems;
    using CVemoMeasurementListCtrl::GetItemText;
    using CVemoMeasurementListCtrl::IsColumnSortable;
};

} // namespace

// Runs one set of values through different flag words, then tries the edges of the text helpers: a
// column past the last, codes without a name and column widths outside the usual range.
TEST(MeasurementText, CellsShowOnlyWhatTheFlagsSay)
{
    // Flag 0x01 leaves just the point number and 0x100 just the instrument error. With all nine
    // flags set, the distance 12.3456 is rounded to 12.346 at three decimals, and code2 with the
    // value 8 shows as a question mark.
    const struct {
        std::uint32_t flags;
        std::vector<std::wstring> cells;
    } cases[] = {
        {0x01, {L"17", L"", L"", L"", L"", L"", L"", L"", L""}},
        {0x1FF, {L"17", L"100.500", L"99.250", L"12.346", L"OML", L"?", L"1.500", L"1.620", L"-1285"}},
        {0x100, {L"", L"", L"", L"", L"", L"", L"", L"", L"-1285"}},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> cells;
        for (int column = 0; column < Text::ColumnCount; ++column)
            cells.push_back(Text::Cell(OfflineRecord(c.flags), column, 3));
        EXPECT_EQ(cells, c.cells) << c.flags;
    }
    // ColumnCount is one past the last valid column and must give an empty text.
    EXPECT_EQ(Text::Cell(OfflineRecord(0x1FF), Text::ColumnCount, 3), L"");
    EXPECT_EQ(Text::CodeName(-1), L"?");
    EXPECT_EQ(Text::CodeName(7), L"NP");
    // A reading beyond 400 gon stays as the driver gave it.
    MeasurementRecord beyond = OfflineRecord(0x02);
    // 500 - (-0.5) gives 500.5 gon; reducing the angle to a full circle would show 100.500
    // instead.
    beyond.hz = -0.5 * std::numbers::pi / 200;
    EXPECT_EQ(Text::Cell(beyond, Text::Hz, 3), L"500.500");
    // The expected pairs fit width minus 3, held between 3 and 12: width 10 gives 7 decimals,
    // while 1 and 40 end at the limits.
    for (auto [width, precision] : {std::pair{1, 3}, {6, 3}, {10, 7}, {15, 12}, {40, 12}})
        EXPECT_EQ(Text::Precision(width), precision) << width;
}

// The control is attached to an empty list first, so the rows counted below come from changes to
// the list and not from an initial fill.
TEST(MeasurementList, RowsFollowTheListAndSortOnlyByPointNumber)
{
    TKaListHeader<KaTheodolitMeasurement> list;
    ListProbe control;
    control.SetMeasurementList(&list);
    control.DoInitialUpdate();
    // The numbers go in unsorted, so that row 0 showing 30 proves that rows keep the order of the
    // list.
    for (std::int32_t number : {30, 10, 20}) {
        auto* m = new KaTheodolitMeasurement;
        m->Record() = OfflineRecord(0x01);
        m->Record().pointNumber = number;
        list.Add(m);
    }
    ASSERT_EQ(control.GetItemCount(), 3);
    EXPECT_EQ(control.GetItemText(control.GetItemData(0), 0), L"30");
    EXPECT_TRUE(control.IsColumnSortable(0));
    EXPECT_FALSE(control.IsColumnSortable(1));
    EXPECT_GT(control.CompareItems(list.First(), list.Last(), 0), 0); // 30 after 20
    // A column that cannot be sorted compares as equal even for 30 against 20, and so does a
    // missing item.
    EXPECT_EQ(control.CompareItems(list.First(), list.Last(), 1), 0);
    EXPECT_EQ(control.CompareItems(list.First(), nullptr, 0), 0);
    // Subtract takes the measurement out of the list and hands it back, so it has to be deleted
    // here.
    delete list.Subtract(list.First());
    EXPECT_EQ(control.GetItemCount(), 2);
    control.DeleteSelectedItems(); // the user cannot delete rows here
    list.Destroy();
    EXPECT_EQ(control.GetItemCount(), 0);
    // A list that goes away leaves an empty control behind.
    auto temporary = std::make_unique<TKaListHeader<KaTheodolitMeasurement>>();
    temporary->Add(new KaTheodolitMeasurement);
    // The measurement was added before the control was attached, so no notice of that Add could
    // reach the control; the row is counted after a rebuild.
    control.SetMeasurementList(temporary.get());
    control.RebuildList(false);
    EXPECT_EQ(control.GetItemCount(), 1);
    temporary.reset();
    // The control must drop its pointer when the list is destroyed, or the next access would reach
    // freed memory.
    EXPECT_EQ(control.GetMeasurementList(), nullptr);
    EXPECT_EQ(control.GetItemCount(), 0);
}

// The test dialog fits its columns while the list is empty; the measurements that arrive then are shown whole,
// with the decimals the widened columns give them.
TEST(MeasurementList, MeasurementsArrivingAfterTheColumnsWereFittedAreShownWhole)
{
    TKaListHeader<KaTheodolitMeasurement> list;
    ListProbe control;
    control.SetMeasurementList(&list);
    control.DoInitialUpdate();
    control.OptimizeColumn(-1);
    auto* m = new KaTheodolitMeasurement;
    m->Record() = OfflineRecord(0x1FF);
    // Minus signs and many digits make these texts wider than columns fitted without rows would
    // need.
    m->Record().pointNumber = -123456789;
    m->Record().slopeDistance = -1234.5678;
    // Rounds to zero at the decimals a column can show, where plain number formatting would print
    // a minus in front of the zeros.
    m->Record().instrumentHeight = -1e-14;
    list.Add(m);
    for (int column = 0; column < Text::ColumnCount; ++column) {
        const QModelIndex cell = control.model()->index(0, column);
        // A size hint no larger than the column width means that the text is not cut off.
        EXPECT_LE(control.sizeHintForIndex(cell).width(), control.columnWidth(column)) << column;
    }
    // Only the first six characters are compared, because the number of decimals depends on the
    // width of the column. Four decimals already show that it got more than three.
    EXPECT_EQ(control.model()->index(0, 7).data().toString().left(6), "0.0000") << "no minus before a zero height";
    list.Destroy();
}

// Goes from the file dialog through the driver to the list control, then reads further files
// directly with ReadFile, which needs no dialog.
TEST(OfflinePage, ReadsARawFileThroughTheDriverAndClearsTheList)
{
    kasotest::TempRegistry reg;
    ScopedTempFolder folder;
    std::ofstream(folder.Path("raw.gsi")) << "110001+00000001 21.322+10000000 22.322+10000000 31..00+00010000 \r\n"
                                             "110002+00000002 21.322+20000000 22.322+10000000 31..00+00020000 \r\n";
    CVemoDriver driver(string2wstring(DRV_LEICA));
    ASSERT_TRUE(driver.IsValid());
    KaTheodolit instrument(&driver);
    CPropPageOffline page;
    page.SetTheodolit(&instrument);
    page.OnInitDialog();
    std::vector<std::wstring> asked;
    // The replacement chooser answers at once with the raw file and notes the filter it was asked
    // for. It captures locals by reference, so the previous chooser is put back right after the
    // one call that needs it, before an assertion can leave the test.
    const auto previous = KaFileDialog::SetChooser([&](QWidget*, const KaFileDialog::Request& request) {
        asked.push_back(request.filter);
        return std::optional<std::wstring>(folder.WidePath("raw.gsi"));
    });
    page.OnReadData();
    KaFileDialog::SetChooser(previous);
    EXPECT_EQ(asked, std::vector<std::wstring>{L""}) << "a dialog without filter";
    // Child controls carry their numeric id as object name, in decimal.
    auto* list = page.findChild<CVemoMeasurementListCtrl*>(QString::number(CPropPageOffline::IdList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(page.GetMeasurementList().Count(), 2);

    // Point ids with letters of a GSI-16 file are shown in the column "Id".
    page.ReadFile(L"" KASO_TEST_DATA "/rawdata/facade16.gsi");
    // Six rows and not eight: reading a file replaces the measurements of the one before.
    ASSERT_EQ(list->GetItemCount(), 6);
    std::vector<std::wstring> ids;
    // NextConst returns the base type of the list items, hence the cast on each step.
    for (const KaTheodolitMeasurement* m = page.GetMeasurementList().First(); m;
         m = static_cast<const KaTheodolitMeasurement*>(m->NextConst()))
        ids.push_back(Text::Cell(m->Record(), Text::Id, 3));
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"GDEM5415", L"GDEM5416", L"4711", L"K12", L"1234567890",
                                              L"WALL.NORTH.EAST."}));
    EXPECT_TRUE(reg.Messages().empty());

    // The check for no messages stands before this call, because a file that cannot be read raises
    // a message.
    page.ReadFile(folder.WidePath("missing.gsi"));
    EXPECT_EQ(list->GetItemCount(), 6) << "a file that cannot be read changes nothing";
    page.OnClearList();
    EXPECT_EQ(list->GetItemCount(), 0);
    instrument.Shutdown();
}

// A file that holds no record, and one that cannot be read, are told; the list shows what the file held.
TEST(OfflinePage, AFileWithoutRecordsOrOneThatCannotBeReadIsTold)
{
    kasotest::TempRegistry reg;
    ScopedTempFolder folder;
    const std::string record = "110001+00000001 21.322+10000000 22.322+10000000 31..00+00010000 \r\n";
    // The second record has a distance of 0 but usable angles, so it is kept without the distance.
    // The third holds nothing but a distance of -5000, which is -5 m, and yields no measurement.
    // Together with the first record that makes two rows.
    const std::string odd = record + "110002+00000002 21.322+10000000 22.322+10000000 31..00+00000000 \r\n" +
                            "110003+00000003 31..00-00005000 \r\n";
    struct Case {
        const char* file;
        const char* content; // null: the file is missing
        const char* message; // the start of the message, empty for none
        int rows;
    };
    // The order matters, as the cases share one page. The empty file comes after a good one to
    // show that the list goes from one row to none, and the good file is read again before the
    // missing one to show that a failed read keeps its row.
    const Case cases[] = {
        {"raw.gsi", record.c_str(), "", 1},
        {"empty.gsi", "", "In der Datei \"", 0},
        {"words.gsi", "no measurement here\r\n", "In der Datei \"", 0},
        {"raw.gsi", record.c_str(), "", 1},
        {"missing.gsi", nullptr, "Die Datei \"", 1},
        {"odd.gsi", odd.c_str(), "Aus der Datei \"", 2},
    };
    CVemoDriver driver(string2wstring(DRV_LEICA));
    ASSERT_TRUE(driver.IsValid());
    KaTheodolit instrument(&driver);
    CPropPageOffline page;
    page.SetTheodolit(&instrument);
    page.OnInitDialog();
    for (const Case& c : cases) {
        if (c.content)
            std::ofstream(folder.Path(c.file)) << c.content;
        // Messages pile up over the cases, so each case is measured against the count before its
        // own read.
        const std::size_t told = reg.Messages().size();
        page.ReadFile(folder.WidePath(c.file));
        EXPECT_EQ(page.GetMeasurementList().Count(), c.rows) << c.file;
        if (*c.message == 0) {
            EXPECT_EQ(reg.Messages().size(), told) << c.file;
            continue;
        }
        ASSERT_EQ(reg.Messages().size(), told + 1) << c.file;
        const std::string& text = reg.Messages().back();
        // Finding the text at position 0 with rfind tests for a prefix; the full path has to
        // appear somewhere in the message too.
        EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
        EXPECT_NE(text.find(folder.Path(c.file)), std::string::npos) << text;
    }
    // The last message belongs to odd.gsi because that case is the last in the table; a case with
    // a message added after it would break this check.
    EXPECT_NE(reg.Messages().back().find("\nZeile 2: nicht verwendbare Messwerte (Schrägstrecke 0 m) verworfen, die "
                                         "übrigen übernommen\nZeile 3: unmögliche Messwerte (Schrägstrecke -5 m), keine "
                                         "Messung"),
              std::string::npos)
        << reg.Messages().back();
    instrument.Shutdown();
}

// A value enters the record when its box is ticked, whatever number stands beside it; without
// ticks the flags are 0.
TEST(ManualMeasurement, RecordsOfTheTickedValues)
{
    KaManualMeasurement values;
    EXPECT_EQ(values.BuildRecord().flags, 0u);
    values.ticked[KaManualMeasurement::Hz] = true;
    // Zero is a valid ticked reading: it sets the flag and is stored as 500 gon, or 5 * pi / 2.
    values.numbers[KaManualMeasurement::Hz] = 0;
    values.ticked[KaManualMeasurement::V] = true;
    values.numbers[KaManualMeasurement::V] = 100.5;
    values.ticked[KaManualMeasurement::Code2] = true;
    values.code2 = 6;
    // A number without its tick must set no flag and leave the distance at 0.
    values.numbers[KaManualMeasurement::Distance] = 12.5; // not ticked
    const MeasurementRecord record = values.BuildRecord();
    EXPECT_EQ(record.flags, 0x02u | 0x04u | 0x20u);
    EXPECT_DOUBLE_EQ(record.hz, 5 * std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(record.v, 100.5 * std::numbers::pi / 200);
    EXPECT_EQ(record.code2, 6);
    EXPECT_EQ(record.slopeDistance, 0.0);
}

// Acts as a user typing, spinning and injecting, then takes the queued measurements out of the
// instrument and compares them with the state of the dialog at each injection.
TEST(ManualMeasurement, InjectQueuesAndNumbersOn)
{
    kasotest::TempRegistry reg;
    testsupport::RecordingDispatcher dispatcher;
    CVemoDriver driver;
    KaTheodolit instrument(&driver);
    const kaplat::WindowHandle receiver =
        kaplat::Windows::Create([](std::uint32_t, kaplat::WParam, kaplat::LParam) { return kaplat::LParam(0); });
    instrument.SetReceiver(receiver);
    CDlgVemoFake dialog(nullptr, &instrument);
    dialog.CreateWindow();
    auto* id = dialog.findChild<QLineEdit*>(QString::number(CDlgVemoFake::IdId));
    auto* idCheck = dialog.findChild<QCheckBox*>(QString::number(CDlgVemoFake::IdIdCheck));
    auto* hzCheck = dialog.findChild<QCheckBox*>(QString::number(CDlgVemoFake::IdHzCheck));
    auto* hz = dialog.findChild<QLineEdit*>(QString::number(CDlgVemoFake::IdHz));
    ASSERT_TRUE(id && idCheck && hz && hzCheck);

    // Still queues a measurement, with flags 0; it is the first of the three counted below.
    dialog.OnInject(); // nothing ticked
    id->setText("7");
    // In Qt setText does not emit textEdited, so the signal is sent by hand to stand for typing,
    // which ticks the box.
    emit id->textEdited("7");
    EXPECT_TRUE(idCheck->isChecked());
    // One step up from the empty field gives 0.5 gon and ticks the box as well.
    dialog.OnSpin(KaManualMeasurement::Hz, true);
    EXPECT_EQ(hz->text(), "0.500000 gon");
    EXPECT_TRUE(hzCheck->isChecked());
    dialog.OnInject();
    // The point number moves from 7 to 8 after the injection, so the next one goes out as 8
    // without further input.
    EXPECT_EQ(id->text(), "8");
    dialog.OnInject();
    // Emptying the field takes the tick away. This comes after the last injection and so does not
    // touch the queued records.
    hz->clear();
    emit hz->textEdited("");
    EXPECT_FALSE(hzCheck->isChecked());

    EXPECT_EQ(dispatcher.Pending().size(), 3u) << "one data packet message per measurement";
    std::vector<std::unique_ptr<KaTheodolitMeasurement>> queued;
    // A popped measurement belongs to the caller, so it goes straight into a unique_ptr; a null
    // pointer marks the empty queue.
    while (KaTheodolitMeasurement* m = instrument.PopMeasurement())
        queued.emplace_back(m);
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0]->Record().flags, 0u);
    EXPECT_EQ(queued[1]->Record().flags, 0x03u);
    EXPECT_EQ(queued[1]->Record().pointNumber, 7);
    // The reading of 0.5 gon is stored as 500 - 0.5 = 499.5 gon.
    EXPECT_NEAR(queued[1]->Record().hz, 499.5 * std::numbers::pi / 200, 1e-12);
    EXPECT_EQ(queued[2]->Record().pointNumber, 8);
    // The instrument lets go of the receiver before that window is destroyed, so it keeps no
    // handle to a dead window.
    instrument.SetReceiver(nullptr);
    kaplat::Windows::Destroy(receiver);
    instrument.Shutdown();
}

// The dialog works on the caller's own points and not on copies: the marks are read back from the
// list that was passed in. 0x07 goes in and 0x02 is left.
TEST(SelectControlPoints, ShowsThePointsWithTheirMarksCleared)
{
    kasotest::TempRegistry reg;
    KaPointList points;
    for (unsigned id : {1u, 2u, 3u}) {
        auto* p = points.Add(KaPoint(id, id * 1.0, 2.0, 3.0, 0));
        p->SetFlag(0x01 | 0x02 | 0x04);
    }
    CDlgSelCoo dialog;
    dialog.SetCoordList(&points);
    dialog.CreateWindow();
    for (KaPoint* p = points.First(); p; p = p->Next())
        EXPECT_EQ(p->GetFlag(), 0x02) << "selection and active marks cleared, the second mark kept";
    auto* list = dialog.findChild<CCoordListCtrl*>(QString::number(CDlgSelCoo::IdList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 3);
    EXPECT_FALSE(list->IsInplaceEditEnabled());
}

// Left and top edges may coincide with the frame's, but right and bottom must lie strictly inside.
// QRect counts its right edge as left + width - 1, so a frame 100 wide from 0 ends at 99: a
// control 99 wide from 0 ends at 98 and fits, one 90 wide from 10 ends at 99 and does not.
TEST(FrameGroup, CollectsTheControlsWhollyInsideTheFrame)
{
    EXPECT_TRUE(CFrameGroup::Contains(QRect(0, 0, 100, 50), QRect(0, 0, 99, 49)));
    EXPECT_FALSE(CFrameGroup::Contains(QRect(0, 0, 100, 50), QRect(10, 10, 90, 10))) << "right edge on the frame's";
    EXPECT_FALSE(CFrameGroup::Contains(QRect(0, 0, 100, 50), QRect(10, 10, 10, 40))) << "bottom edge on the frame's";
    EXPECT_FALSE(CFrameGroup::Contains(QRect(0, 0, 100, 50), QRect(-5, 10, 20, 10))) << "partly outside";

    QWidget parent;
    auto* frame = new QGroupBox(&parent);
    // Attach finds the frame by this name, the decimal form of the id 1255 passed to it.
    frame->setObjectName("1255");
    frame->setGeometry(10, 10, 200, 100);
    auto* inside = new QPushButton(&parent);
    inside->setGeometry(20, 20, 50, 20);
    auto* second = new QCheckBox(&parent);
    second->setGeometry(20, 50, 50, 20);
    auto* touching = new QPushButton(&parent);
    // 150 + 60 - 1 and 10 + 200 - 1 are both 209, so this button stays out of the group and keeps
    // its state.
    touching->setGeometry(150, 20, 60, 20); // its right edge is the frame's
    auto* outside = new QPushButton(&parent);
    outside->setGeometry(250, 20, 50, 20);
    CFrameGroup group;
    group.Attach(&parent, 1255);
    ASSERT_EQ(group.GetControls().size(), 2u);
    group.Enable(false);
    EXPECT_FALSE(inside->isEnabled());
    EXPECT_FALSE(second->isEnabled());
    EXPECT_TRUE(touching->isEnabled());
    EXPECT_TRUE(outside->isEnabled());

    kasotest::TempRegistry reg; // records the message box
    CFrameGroup unknown;
    // No control has this id: the group stays empty, one message is raised, and Enable then
    // changes nothing.
    unknown.Attach(&parent, 4711);
    EXPECT_TRUE(unknown.GetControls().empty());
    unknown.Enable(false);
    EXPECT_TRUE(outside->isEnabled());
    EXPECT_EQ(reg.Messages(), std::vector<std::string>{"Unable to find frame control"});
}
