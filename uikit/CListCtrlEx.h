#pragma once
// A list whose rows and cells come from callbacks: a derived control walks its data with GetFirstItem and
// GetNextItem (each row holds one item pointer, which the control never dereferences), names its columns in
// GetColumnInfo and its cells in GetItemText. On top come check boxes per cell, in-place editing, sorting by a
// column, deleting rows with the Delete key and a per-row text colour.
//
// Column format flags: 0 left aligned, 1 right aligned, 2 centred. Delete modes: 0 the Delete key does
// nothing; 1 it asks before deleting the selected rows; 2 it deletes them at once. A row is deleted when
// DeleteItem agrees. Belongs to the user-interface thread.

#include "core/objects/Link.h"
#include "uikit/UiKitExport.h"

#include <QTreeView>

#include <cstdint>
#include <string>
#include <vector>

class CListCtrlExModel;
#include <QStringList>

// What the row-colour Link receives for each row it may colour: the row's item and the text colour, which the
// Link may set (0xRRGGBB) together with the flag.
struct KaListRowColor {
    void* item = nullptr;
    std::uint32_t textColor = 0;
    bool colorSet = false;
};

class UIKIT_API CListCtrlEx : public QTreeView {
public:
    struct ColumnInfo {
        std::wstring title;
        int format = 0;
        int width = 0; // pixels; 0 fits the column to its content
    };

    explicit CListCtrlEx(QWidget* parent = nullptr);
    ~CListCtrlEx() override;

    // Builds the columns and the rows from the callbacks.
    void DoInitialUpdate();
    // Rebuilds the rows; keepSelection selects again the items that were selected.
    void RebuildList(bool keepSelection);
    // A row for the item at the place the walk gives it; its index.
    int AddUserData(void* item);
    // Removes the item's row; false when none shows it.
    bool DeleteUserData(void* item);
    // Refreshes the item's row; false when none shows it.
    bool ChangeUserData(void* item);

    int GetItemCount() const;
    // The row that shows the item, -1 when none does.
    int FindItem(const void* item) const;
    void* GetItemData(int row) const;
    // Selects or deselects a row (and makes it current when selecting); false for a row that does not exist.
    bool SelectLine(int row, bool select);
    std::vector<void*> GetSelectedItems() const;
    int GetSelectedCount() const;
    // The first selected item in row order, null when none.
    void* GetFirstSelectedItem() const;
    void RepaintSelectedItems();

    // Fits the column (every column for -1) to its title and cells. Rows added, changed or rebuilt later
    // widen a column that their cells do not fit into.
    void OptimizeColumn(int column);
    // The column's width in mean character widths of the list's font, limited to [min, max].
    int GetColumnWidthInCharUnits(int column, int min, int max) const;
    // The width of text in the list's font, in pixels.
    int TextWidth(const std::wstring& text) const;

    void SetDeleteMode(int mode) { m_deleteMode = mode; }
    int GetDeleteMode() const { return m_deleteMode; }
    void EnableInplaceEdit(int enable) { m_inplaceEdit = enable != 0; }
    bool IsInplaceEditEnabled() const { return m_inplaceEdit; }
    // Only one row can be selected.
    void SetSingleSelection(bool single);
    // Called with a KaListRowColor for each row while its cells are shown; returns the Link it replaces.
    Link SetRowColorLink(const Link& link);

    // Runs the delete of the selected rows as the Delete key does.
    void DeleteSelectedItems();

protected:
    // The rows' items in order; null ends the walk.
    virtual void* GetFirstItem() = 0;
    virtual void* GetNextItem(void* item) = 0;
    // False when the column does not exist; columns are asked from 0 upwards until the first false.
    virtual bool GetColumnInfo(int column, ColumnInfo& info) = 0;
    // A cell's text, shown as it is: numbers written for the user (StringPrintfShown).
    virtual std::wstring GetItemText(void* item, int column) = 0;
    // 0 no check box, 1 an empty one, 2 a checked one.
    virtual int DisplayChecked(void* item, int column);
    // The user clicked the cell's check box; non-zero refreshes the row.
    virtual int NotifyCheckboxClicked(void* item, int column);
    // May the cell be edited in place?
    virtual bool NotifyInplaceEditStart(void* item, int column);
    // Entries for a drop-down editor of the cell; their number (0: a line editor).
    virtual int InplaceEditFillComboBox(void* item, int column, QStringList& entries);
    // The edited text; true takes it (the row is refreshed).
    virtual bool InplaceEditEnd(void* item, int column, const std::wstring& text);
    // The user deletes the item's row: true removes the row (the derived control frees what it must).
    virtual bool DeleteItem(void* item);
    virtual bool IsColumnSortable(int column);
    // Negative, 0 or positive as a sorts before, with or after b.
    virtual int CompareItems(void* a, void* b, int column);

    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class CListCtrlExModel;
    friend class CListCtrlExDelegate;
    void SortByColumn(int column);
    std::vector<void*> WalkItems();
    // The selected rows in order.
    std::vector<int> SelectedRows() const;
    bool IsShown(const void* item) const;
    // Widens the columns that the cells of the rows first ... last do not fit into; -1 for all rows.
    void WidenColumnsToRows(int first, int last);

    CListCtrlExModel* m_model;
    std::vector<ColumnInfo> m_columns;
    int m_deleteMode = 0;
    bool m_inplaceEdit = false;
    Link m_rowColor;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
};
