#include "uikit/CListCtrlEx.h"

#include "tests/support/ScriptedMessageBoxes.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace list_ctrl_ex_test {
namespace {

struct Row {
    int number;
    std::wstring name;
    bool checked = false;
};

// A list control over a std::list of rows: column 0 the number (sortable, check box), column 1 the name
// (editable in place).
class RowList : public CListCtrlEx, public LinkHdl {
public:
    std::list<Row> rows;
    std::vector<std::string> log;
    bool allowDelete = true;

    Row* At(int row) const { return static_cast<Row*>(GetItemData(row)); }
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (int r = 0; r < GetItemCount(); ++r)
            numbers.push_back(At(r)->number);
        return numbers;
    }
    std::int32_t ColorOdd(void* argument)
    {
        auto* color = static_cast<KaListRowColor*>(argument);
        if (static_cast<Row*>(color->item)->number % 2) {
            color->textColor = 0xD00000;
            color->colorSet = true;
        }
        return 0;
    }

protected:
    void* GetFirstItem() override { return rows.empty() ? nullptr : &rows.front(); }
    void* GetNextItem(void* item) override
    {
        auto it = std::find_if(rows.begin(), rows.end(), [item](Row& r) { return &r == item; });
        return it == rows.end() || std::next(it) == rows.end() ? nullptr : &*std::next(it);
    }
    bool GetColumnInfo(int column, ColumnInfo& info) override
    {
        if (column > 1)
            return false;
        info.title = column == 0 ? L"Nr." : L"Name";
        info.format = column == 0 ? 1 : 0;
        return true;
    }
    std::wstring GetItemText(void* item, int column) override
    {
        const Row& row = *static_cast<Row*>(item);
        return column == 0 ? std::to_wstring(row.number) : row.name;
    }
    int DisplayChecked(void* item, int column) override
    {
        return column == 0 ? (static_cast<Row*>(item)->checked ? 2 : 1) : 0;
    }
    int NotifyCheckboxClicked(void* item, int) override
    {
        static_cast<Row*>(item)->checked = !static_cast<Row*>(item)->checked;
        return 1;
    }
    bool NotifyInplaceEditStart(void*, int column) override { return column == 1; }
    bool InplaceEditEnd(void* item, int, const std::wstring& text) override
    {
        if (text.empty())
            return false;
        static_cast<Row*>(item)->name = text;
        return true;
    }
    bool DeleteItem(void* item) override
    {
        log.push_back("delete " + std::to_string(static_cast<Row*>(item)->number));
        if (!allowDelete)
            return false;
        rows.remove_if([item](Row& r) { return &r == item; });
        return true;
    }
    bool IsColumnSortable(int column) override { return column == 0; }
    int CompareItems(void* a, void* b, int) override
    {
        return static_cast<Row*>(a)->number - static_cast<Row*>(b)->number;
    }
};

class ListCtrl : public testing::Test {
protected:
    ListCtrl()
    {
        list.rows = {{3, L"drei"}, {1, L"eins"}, {2, L"zwei"}};
        list.resize(300, 200);
        list.DoInitialUpdate();
        list.show();
    }
    QPoint CellCenter(int row, int column) { return list.visualRect(list.model()->index(row, column)).center(); }

    RowList list;
};

TEST_F(ListCtrl, ShowsTheRowsTheCallbacksGive)
{
    EXPECT_EQ(list.Numbers(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal).toString(), "Nr.");
    EXPECT_EQ(list.model()->index(1, 1).data().toString(), "eins");
    // A cell shows its text as it is: a name such as "-0" keeps its minus.
    list.rows.front().name = L"-0";
    list.ChangeUserData(&list.rows.front());
    EXPECT_EQ(list.model()->index(0, 1).data().toString(), "-0");
    EXPECT_EQ(list.model()->index(1, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
}

TEST_F(ListCtrl, SortsBySortableColumnsOnlyAndBothWays)
{
    const auto middle = [this](int column) {
        return QPoint(list.header()->sectionViewportPosition(column) + list.header()->sectionSize(column) / 2, 5);
    };
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, middle(1));
    EXPECT_EQ(list.Numbers(), (std::vector<int>{3, 1, 2}));
    const QPoint numberHeader = middle(0);
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, numberHeader);
    EXPECT_EQ(list.Numbers(), (std::vector<int>{1, 2, 3}));
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, numberHeader);
    EXPECT_EQ(list.Numbers(), (std::vector<int>{3, 2, 1}));
    list.rows.push_back({0, L"null"});
    EXPECT_EQ(list.AddUserData(&list.rows.back()), 3) << "a new row goes where the order puts it";
}

TEST_F(ListCtrl, AddsChangesAndRemovesSingleRows)
{
    list.rows.push_back({7, L"sieben"});
    list.rows.insert(list.rows.begin(), Row{5, L"fünf"});
    EXPECT_EQ(list.AddUserData(&list.rows.front()), 0);
    EXPECT_EQ(list.AddUserData(&list.rows.back()), 4);
    EXPECT_EQ(list.Numbers(), (std::vector<int>{5, 3, 1, 2, 7}));
    list.rows.front().name = L"FÜNF";
    EXPECT_TRUE(list.ChangeUserData(&list.rows.front()));
    EXPECT_EQ(list.model()->index(0, 1).data().toString(), QString::fromUtf8("FÜNF"));
    EXPECT_TRUE(list.DeleteUserData(&list.rows.front()));
    EXPECT_FALSE(list.DeleteUserData(&list.rows.front()));
    EXPECT_EQ(list.FindItem(&list.rows.back()), 3);
}

TEST_F(ListCtrl, TheDeleteKeyFollowsTheDeleteMode)
{
    kasotest::ScriptedMessageBoxes boxes; // answers the question with Yes
    list.SelectLine(0, true);
    list.SelectLine(2, true);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_TRUE(list.log.empty()) << "mode 0 deletes nothing";

    list.SetDeleteMode(2);
    list.allowDelete = false;
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(list.log, (std::vector<std::string>{"delete 3", "delete 2"}));
    EXPECT_EQ(list.GetItemCount(), 3) << "a refused delete keeps the row";
    EXPECT_TRUE(boxes.Texts().empty());

    list.allowDelete = true;
    list.SetDeleteMode(1);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(list.Numbers(), (std::vector<int>{1}));
    EXPECT_EQ(list.rows.size(), 1u);
}

TEST_F(ListCtrl, CheckBoxesEditingAndRowColours)
{
    const QModelIndex number = list.model()->index(0, 0);
    EXPECT_EQ(number.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    list.model()->setData(number, Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(list.rows.front().checked);
    EXPECT_EQ(number.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    EXPECT_FALSE(list.model()->flags(list.model()->index(0, 1)) & Qt::ItemIsEditable);
    list.EnableInplaceEdit(1);
    list.edit(list.model()->index(0, 0));
    EXPECT_EQ(list.findChild<QLineEdit*>(), nullptr) << "the number column refuses editing";
    list.edit(list.model()->index(0, 1));
    auto* editor = list.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("DREI");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(list.rows.front().name, std::wstring(L"DREI"));

    list.SetRowColorLink(Link(&list, &RowList::ColorOdd));
    EXPECT_EQ(list.model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(0xD0, 0, 0));
    EXPECT_FALSE(list.model()->index(2, 1).data(Qt::ForegroundRole).isValid());
}

TEST_F(ListCtrl, KeepsTheSelectionThroughARebuildWhenAsked)
{
    list.SelectLine(1, true);
    EXPECT_EQ(list.GetFirstSelectedItem(), &*std::next(list.rows.begin()));
    list.RebuildList(true);
    EXPECT_EQ(list.GetSelectedCount(), 1);
    list.RebuildList(false);
    EXPECT_EQ(list.GetSelectedCount(), 0);
    EXPECT_EQ(list.GetColumnWidthInCharUnits(0, 6, 15), std::clamp(list.columnWidth(0) / list.fontMetrics().averageCharWidth(), 6, 15));
}

// True when every cell of the column fits into its width.
bool CellsFit(RowList& list, int column)
{
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (list.sizeHintForIndex(list.model()->index(row, column)).width() > list.columnWidth(column))
            return false;
    }
    return true;
}

// Rows that come after the columns were fitted widen a column their cells do not fit into, however they
// come; a narrower cell leaves the width as it is.
TEST_F(ListCtrl, ColumnsWidenToRowsThatComeLater)
{
    enum class Way { Added, Changed, Rebuilt };
    for (const Way way : {Way::Added, Way::Changed, Way::Rebuilt}) {
        RowList fresh;
        fresh.rows = {{1, L"a"}};
        fresh.DoInitialUpdate();
        fresh.OptimizeColumn(-1);
        const int before = fresh.columnWidth(1);
        const std::wstring wide = L"-1234567.8901 weit rechts";
        switch (way) {
        case Way::Added:
            fresh.rows.push_back({2, wide});
            fresh.AddUserData(&fresh.rows.back());
            break;
        case Way::Changed:
            fresh.rows.front().name = wide;
            fresh.ChangeUserData(&fresh.rows.front());
            break;
        case Way::Rebuilt:
            fresh.rows.push_back({2, wide});
            fresh.RebuildList(false);
            break;
        }
        EXPECT_GT(fresh.columnWidth(1), before) << int(way);
        EXPECT_TRUE(CellsFit(fresh, 1)) << int(way);
        const int widened = fresh.columnWidth(1);
        fresh.rows.front().name = L"b";
        fresh.ChangeUserData(&fresh.rows.front());
        EXPECT_EQ(fresh.columnWidth(1), widened) << int(way) << ": a narrower cell keeps the width";
    }
}

} // namespace
} // namespace list_ctrl_ex_test
