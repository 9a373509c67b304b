/*
 * Shows a flat list of items, each known only by its pointer, in a tree view. The derived control
 * supplies columns, items, texts, order and edits through overridable methods; the model keeps the
 * row pointers and asks the control for each cell when it is painted. DoInitialUpdate must run
 * once the derived control is built: it collects the columns, then the rows. After that single
 * items are added, changed or removed by pointer, while sorting rebuilds all the rows. The list
 * never owns an item, so a row has to go before its item is freed.
 */
#include "uikit/CListCtrlEx.h"
#include "core/util/KaTextCodec.h"
#include "uikit/KaUiTexts.h"

#include "platform/MessageBox.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QStyledItemDelegate>

#include <algorithm>
#include <unordered_set>

// The rows of a CListCtrlEx: one item pointer each, cells asked from the control.
class CListCtrlExModel : public QAbstractTableModel {
public:
    explicit CListCtrlExModel(CListCtrlEx& owner) : QAbstractTableModel(&owner), m_owner(owner) {}

    int rowCount(const QModelIndex& parent) const override
    {
        // A valid parent is a row, and rows have no children: the list is flat.
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_owner.m_columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        void* item = Item(index);
        if (!item)
            return {};
        const int column = index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return QString::fromStdWString(m_owner.GetItemText(item, column));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Alignment(column) | Qt::AlignVCenter);
        case Qt::CheckStateRole: {
            // The control answers 0 for no check box, 1 for an empty one and 2 for a ticked one.
            const int checked = m_owner.DisplayChecked(item, column);
            if (checked == 0)
                return {};
            return checked == 2 ? Qt::Checked : Qt::Unchecked;
        }
        case Qt::ForegroundRole: {
            if (!m_owner.m_rowColor.IsSet())
                return {};
            // The link fills in the colour and must set colorSet; otherwise the row keeps the
            // normal text colour.
            KaListRowColor color{item, 0, false};
            m_owner.m_rowColor.Call(&color);
            if (!color.colorSet)
                return {};
            // Red is in the high byte: 0xFF8000 gives 255, 128, 0.
            return QColor(int(color.textColor >> 16 & 0xFF), int(color.textColor >> 8 & 0xFF), int(color.textColor & 0xFF));
        }
        default:
            return {};
        }
    }

    // The new value is ignored: the control is told of the click and decides itself what becomes
    // of the item. The box then shows whatever DisplayChecked answers, so a refused click changes
    // nothing.
    bool setData(const QModelIndex& index, const QVariant&, int role) override
    {
        void* item = Item(index);
        if (!item || role != Qt::CheckStateRole)
            return false;
        if (m_owner.NotifyCheckboxClicked(item, index.column()) != 0)
            RefreshRow(index.row());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        void* item = Item(index);
        if (!item)
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (m_owner.DisplayChecked(item, index.column()) != 0)
            flags |= Qt::ItemIsUserCheckable;
        // Each cell counts as editable here; which ones really open is settled per cell in the
        // delegate's createEditor.
        if (m_owner.m_inplaceEdit)
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount({}))
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdWString(m_owner.m_columns[static_cast<std::size_t>(section)].title);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Alignment(section) | Qt::AlignVCenter);
        return {};
    }

    // Gives null for an invalid index or a row out of range, and the callers rely on that instead
    // of checking the row themselves.
    void* Item(const QModelIndex& index) const
    {
        if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(m_rows.size()))
            return nullptr;
        return m_rows[static_cast<std::size_t>(index.row())];
    }

    void Reset(std::vector<void*> rows)
    {
        // A model reset clears the view's selection, which is why RebuildList notes the selected
        // items before and selects them again.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // The columns live in the control and have been replaced already; the empty reset only makes
    // the view ask for them again.
    void ResetColumns()
    {
        beginResetModel();
        endResetModel();
    }
    void Insert(int row, void* item)
    {
        // The rows may change only between the begin and end calls, by which the view moves its
        // selection and scroll position along.
        beginInsertRows({}, row, row);
        m_rows.insert(m_rows.begin() + row, item);
        endInsertRows();
    }
    void Remove(int row)
    {
        beginRemoveRows({}, row, row);
        m_rows.erase(m_rows.begin() + row);
        endRemoveRows();
    }
    void RefreshRow(int row)
    {
        // Without columns the last index would be column -1, which is no valid cell.
        if (columnCount({}) > 0)
            emit dataChanged(index(row, 0), index(row, columnCount({}) - 1));
    }

    std::vector<void*> m_rows;

private:
    Qt::Alignment Alignment(int column) const
    {
        // 1 is right, 2 is centred, and any other value is left.
        const int format = m_owner.m_columns[static_cast<std::size_t>(column)].format;
        return format == 1 ? Qt::AlignRight : format == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    }

    CListCtrlEx& m_owner;
};

// The in-place editors: a line editor, or a drop-down list when the control offers entries.
class CListCtrlExDelegate : public QStyledItemDelegate {
public:
    CListCtrlExDelegate(CListCtrlEx& owner) : QStyledItemDelegate(&owner), m_owner(owner) {}

    // Returning null keeps the cell closed. The control is asked first whether the edit may start,
    // and only then for entries; at least one entry makes a drop-down list.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        void* item = m_owner.m_model->Item(index);
        if (!item || !m_owner.m_inplaceEdit || !m_owner.NotifyInplaceEditStart(item, index.column()))
            return nullptr;
        QStringList entries;
        if (m_owner.InplaceEditFillComboBox(item, index.column(), entries) > 0) {
            auto* combo = new QComboBox(parent);
            combo->addItems(entries);
            return combo;
        }
        return new QLineEdit(parent);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        // The drop-down list can't be typed into, so this selects the entry with the cell's text;
        // when no entry has it, the first one stays selected.
        if (auto* combo = dynamic_cast<QComboBox*>(editor))
            combo->setCurrentText(text);
        else if (auto* edit = dynamic_cast<QLineEdit*>(editor))
            edit->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        void* item = m_owner.m_model->Item(index);
        if (!item)
            return;
        QString text;
        if (auto* combo = dynamic_cast<QComboBox*>(editor))
            text = combo->currentText();
        else if (auto* edit = dynamic_cast<QLineEdit*>(editor))
            text = edit->text();
        if (m_owner.InplaceEditEnd(item, index.column(), text.toStdWString())) {
            // The row is looked up again, since taking the new text may have moved or removed the
            // item's row.
            const int row = m_owner.FindItem(item);
            if (row >= 0)
                m_owner.m_model->RefreshRow(row);
        }
    }

private:
    CListCtrlEx& m_owner;
};

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTreeView(parent), m_model(new CListCtrlExModel(*this))
{
    setModel(m_model);
    setItemDelegate(new CListCtrlExDelegate(*this));
    // These settings make the tree view look like a plain table: no branch marks, nothing to
    // expand, whole rows selected.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { SortByColumn(column); });
}

CListCtrlEx::~CListCtrlEx()
{
    // The rows are asked nothing more: the derived control is gone already.
    m_columns.clear();
    m_model->m_rows.clear();
}

// Asks for columns from 0 upwards until GetColumnInfo says no. This can't be done in the
// constructor, where the derived control's overrides are not in force yet. The columns must be
// known before the rows, as the cells look up their column.
void CListCtrlEx::DoInitialUpdate()
{
    m_columns.clear();
    for (int column = 0;; ++column) {
        ColumnInfo info;
        if (!GetColumnInfo(column, info))
            break;
        m_columns.push_back(info);
    }
    m_model->ResetColumns();
    RebuildList(false);
    // Runs after the rows are in, so that columns without a width of their own can be fitted to
    // their contents; a given width replaces the widening done by RebuildList.
    for (std::size_t column = 0; column < m_columns.size(); ++column) {
        if (m_columns[column].width > 0)
            setColumnWidth(static_cast<int>(column), m_columns[column].width);
        else
            resizeColumnToContents(static_cast<int>(column));
    }
}

std::vector<void*> CListCtrlEx::WalkItems()
{
    std::vector<void*> items;
    for (void* item = GetFirstItem(); item; item = GetNextItem(item))
        items.push_back(item);
    return items;
}

// Fetches all items anew and sorts them when a sort column is set. The selection is carried over
// by pointer, so it survives a new order.
void CListCtrlEx::RebuildList(bool keepSelection)
{
    const std::vector<void*> selected = keepSelection ? GetSelectedItems() : std::vector<void*>();
    std::vector<void*> rows = WalkItems();
    if (m_sortColumn >= 0) {
        // Equal items compare as false in both directions, as the sort requires, and being stable
        // it leaves them in the order of the walk.
        std::stable_sort(rows.begin(), rows.end(), [this](void* a, void* b) {
            const int order = CompareItems(a, b, m_sortColumn);
            return m_sortAscending ? order < 0 : order > 0;
        });
    }
    m_model->Reset(std::move(rows));
    // An item that is no longer there gives row -1, which SelectLine ignores.
    for (void* item : selected)
        SelectLine(FindItem(item), true);
    WidenColumnsToRows(-1, -1);
}

void CListCtrlEx::WidenColumnsToRows(int first, int last)
{
    // A cell's text may depend on its column's width (the decimals shown); a few rounds find the width at
    // which the text fits.
    constexpr int Rounds = 16;
    // Columns only ever grow here. A negative first row measures by the view's hint for the whole
    // column, otherwise just the given rows are measured, which keeps adding one item cheap.
    for (int column = 0; column < m_model->columnCount({}); ++column) {
        for (int round = 0; round < Rounds; ++round) {
            int needed = 0;
            if (first < 0) {
                needed = sizeHintForColumn(column);
            } else {
                for (int row = first; row <= last; ++row)
                    needed = std::max(needed, sizeHintForIndex(m_model->index(row, column)).width());
            }
            if (needed <= columnWidth(column))
                break;
            setColumnWidth(column, needed);
        }
    }
}

// Returns the item's row, the present one when it is shown already, or -1 for null. A new item
// goes where the current order wants it, without a rebuild, so the selection stays.
int CListCtrlEx::AddUserData(void* item)
{
    if (!item)
        return -1;
    if (const int row = FindItem(item); row >= 0)
        return row;
    int row = 0;
    if (m_sortColumn >= 0) {
        while (row < GetItemCount()) {
            // Stops at the first row that must come after the item, so it lands behind its equals:
            // 3 added to 1, 3, 3, 5 gets row 3.
            const int order = CompareItems(item, GetItemData(row), m_sortColumn);
            if (m_sortAscending ? order < 0 : order > 0)
                break;
            ++row;
        }
    } else {
        // Unsorted rows follow the control's own walk, so the row is the number of shown items
        // ahead of this one. With A, B, C, D and B not shown, D gets row 2.
        for (void* walked = GetFirstItem(); walked && walked != item; walked = GetNextItem(walked)) {
            if (IsShown(walked))
                ++row;
        }
    }
    m_model->Insert(row, item);
    WidenColumnsToRows(row, row);
    return row;
}

// Removes only the row; the item itself is neither read nor freed.
bool CListCtrlEx::DeleteUserData(void* item)
{
    const int row = FindItem(item);
    if (row < 0)
        return false;
    m_model->Remove(row);
    return true;
}

// Redraws the item where it is: a changed sort value doesn't move the row until the next rebuild.
bool CListCtrlEx::ChangeUserData(void* item)
{
    const int row = FindItem(item);
    if (row < 0)
        return false;
    m_model->RefreshRow(row);
    WidenColumnsToRows(row, row);
    return true;
}

int CListCtrlEx::GetItemCount() const
{
    return static_cast<int>(m_model->m_rows.size());
}

// Compares pointers alone and reads no item, so it can be asked about one that has just been
// freed. The search is linear.
int CListCtrlEx::FindItem(const void* item) const
{
    const auto& rows = m_model->m_rows;
    const auto it = std::find(rows.begin(), rows.end(), item);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

bool CListCtrlEx::IsShown(const void* item) const
{
    return FindItem(item) >= 0;
}

void* CListCtrlEx::GetItemData(int row) const
{
    return m_model->Item(m_model->index(row, 0));
}

// Accepts any row number and returns false for one out of range, so the result of FindItem can be
// passed straight in.
bool CListCtrlEx::SelectLine(int row, bool select)
{
    if (row < 0 || row >= GetItemCount())
        return false;
    const QModelIndex index = m_model->index(row, 0);
    const auto flags = (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
    // Selecting also makes the row the current one, where the keyboard goes on from; deselecting
    // leaves the current row alone.
    if (select)
        selectionModel()->setCurrentIndex(index, flags);
    else
        selectionModel()->select(index, flags);
    return true;
}

std::vector<int> CListCtrlEx::SelectedRows() const
{
    // From the selection's ranges, without asking the rows' items: those may be gone already when the data
    // behind the list has just been destroyed and the list is about to be rebuilt.
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    // The ranges come in the order they were selected and are brought into row order without
    // doubles: 5 to 6 and 2 to 5 give 2, 3, 4, 5, 6.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::vector<void*> CListCtrlEx::GetSelectedItems() const
{
    std::vector<void*> items;
    for (int row : SelectedRows())
        items.push_back(GetItemData(row));
    return items;
}

int CListCtrlEx::GetSelectedCount() const
{
    return static_cast<int>(SelectedRows().size());
}

// The topmost selected item, not the one that was selected first.
void* CListCtrlEx::GetFirstSelectedItem() const
{
    const std::vector<void*> items = GetSelectedItems();
    return items.empty() ? nullptr : items.front();
}

void CListCtrlEx::RepaintSelectedItems()
{
    for (int row : SelectedRows())
        m_model->RefreshRow(row);
}

// A negative column means all of them; one past the last is ignored.
void CListCtrlEx::OptimizeColumn(int column)
{
    if (column < 0) {
        for (int c = 0; c < m_model->columnCount({}); ++c)
            resizeColumnToContents(c);
    } else if (column < m_model->columnCount({})) {
        resizeColumnToContents(column);
    }
}

int CListCtrlEx::GetColumnWidthInCharUnits(int column, int min, int max) const
{
    // At least 1, so the division below can't be by zero. A column of 120 pixels with characters
    // of 8 gives 15, then limited to min and max; min must not be above max.
    const int unit = std::max(1, fontMetrics().averageCharWidth());
    return std::clamp(columnWidth(column) / unit, min, max);
}

int CListCtrlEx::TextWidth(const std::wstring& text) const
{
    return fontMetrics().horizontalAdvance(QString::fromStdWString(text));
}

void CListCtrlEx::SetSingleSelection(bool single)
{
    setSelectionMode(single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

// Returns the former link, so a caller can put it back. The rows are repainted because their
// colours are asked for only while painting.
Link CListCtrlEx::SetRowColorLink(const Link& link)
{
    Link previous = m_rowColor;
    m_rowColor = link;
    viewport()->update();
    return previous;
}

// Mode 0 deletes nothing, mode 1 asks first with No as the default button, and other modes delete
// at once.
void CListCtrlEx::DeleteSelectedItems()
{
    if (m_deleteMode == 0)
        return;
    // The items are noted before the loop, as row numbers shift with each row removed.
    const std::vector<void*> items = GetSelectedItems();
    if (items.empty())
        return;
    if (m_deleteMode == 1 &&
        kaplat::MessageBox::Show(wstring2string(KaUiTexts::Get(kUiDeleteRowsQuestion)), "",
                                 kaplat::MessageBox::YesNo | kaplat::MessageBox::IconQuestion
                                     | kaplat::MessageBox::DefaultButton2) != kaplat::MessageBox::IdYes)
        return;
    for (void* item : items) {
        // The row goes first: DeleteItem may free the item, which the list must not show any more then.
        DeleteUserData(item);
        // The control refused, so the item still exists: its row comes back and is selected again.
        if (!DeleteItem(item))
            SelectLine(AddUserData(item), true);
    }
}

void CListCtrlEx::SortByColumn(int column)
{
    if (!IsColumnSortable(column))
        return;
    // A second click on the same title turns the order round, a new column starts ascending. This
    // must be worked out before the old sort column is overwritten.
    m_sortAscending = m_sortColumn == column ? !m_sortAscending : true;
    m_sortColumn = column;
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    RebuildList(true);
}

void CListCtrlEx::keyPressEvent(QKeyEvent* event)
{
    // During an edit the key is left to the normal handling, so that Delete in a cell can't remove
    // rows.
    if (event->key() == Qt::Key_Delete && m_deleteMode != 0 && state() != QAbstractItemView::EditingState) {
        DeleteSelectedItems();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// From here on come the defaults for controls that don't override them: no check boxes, edits,
// deletion or sorting.
int CListCtrlEx::DisplayChecked(void*, int)
{
    return 0;
}

// Not 0 means that the item changed and its row must be redrawn.
int CListCtrlEx::NotifyCheckboxClicked(void*, int)
{
    return 0;
}

// With this default no cell opens, even when in-place editing is switched on.
bool CListCtrlEx::NotifyInplaceEditStart(void*, int)
{
    return false;
}

// Returns the number of entries; 0 leads to a plain line editor.
int CListCtrlEx::InplaceEditFillComboBox(void*, int, QStringList&)
{
    return 0;
}

// True says that the text was taken, and the row is then redrawn.
bool CListCtrlEx::InplaceEditEnd(void*, int, const std::wstring&)
{
    return false;
}

// False means refused, and DeleteSelectedItems then puts the row back.
bool CListCtrlEx::DeleteItem(void*)
{
    return false;
}

// Clicks on the title of a column that isn't sortable leave order and sort mark unchanged.
bool CListCtrlEx::IsColumnSortable(int)
{
    return false;
}

// Negative puts the first item before the second in ascending order, positive after it; 0 keeps
// the two in walk order.
int CListCtrlEx::CompareItems(void*, void*, int)
{
    return 0;
}
