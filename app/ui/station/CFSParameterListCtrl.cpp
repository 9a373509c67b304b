/*
 * Presents a list of measurements as table rows and writes in-place edits back into them. Items
 * travel through the base class as untyped pointers, which the overrides cast back, while
 * m_columns supplies titles, texts, comparison and editing rules. SetMeasurementList ties the
 * control to a list, and Notify then keeps the rows in step with that list's events. Edits are
 * announced through the list so that its other observers hear of them too.
 */
#include "app/ui/station/CFSParameterListCtrl.h"

#include "app/survey/KaVemoMathMeasurement.h"
#include "app/ui/station/KaListEvents.h"

#include <QItemSelectionModel>

#include "core/util/KaNumberText.h"
#include <memory>

namespace {

// The cast holds because GetFirstItem and GetNextItem hand out nothing but measurements.
KaVemoMathMeasurement* AsRow(void* item)
{
    return static_cast<KaVemoMathMeasurement*>(item);
}

} // namespace

CFSParameterListCtrl::CFSParameterListCtrl(QWidget* parent) : CListCtrlEx(parent) {}

CFSParameterListCtrl::~CFSParameterListCtrl()
{
    RemoveFromNotifyParent();
}

void CFSParameterListCtrl::SetMeasurementList(TKaListHeader<KaVemoMathMeasurement>* list)
{
    m_list = list;
    ChangeNotifyParent(list);
}

KaVemoMathMeasurement* CFSParameterListCtrl::GetCurrentMeasurement() const
{
    // Without a current index row 0 is taken; the count test then gives null for an empty list.
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    return AsRow(row < GetItemCount() ? GetItemData(row) : nullptr);
}

KaVemoMathMeasurement* CFSParameterListCtrl::GetNextMeasurement() const
{
    const int count = GetItemCount();
    if (count == 0)
        return nullptr;
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    // With three rows and row 2 current, (2 + 1) % 3 gives row 0. The check for no rows above also
    // keeps the modulo from dividing by zero.
    return AsRow(GetItemData((row + 1) % count));
}

void CFSParameterListCtrl::SelectMeasurement(KaVemoMathMeasurement* measurement)
{
    // A measurement that has no row leaves the present selection untouched.
    const int row = FindItem(measurement);
    if (row < 0)
        return;
    selectionModel()->clearSelection();
    SelectLine(row, true);
    scrollTo(currentIndex());
}

void CFSParameterListCtrl::Notify(KaNotifyEvent* event)
{
    if (!event)
        return;
    // Cleared before the event is followed, so a refill finds no rows instead of walking a
    // destroyed list.
    if (event->type == KaNotifyEvent::Destroyed)
        m_list = nullptr;
    KaFollowListEvent(*this, *event);
}

void* CFSParameterListCtrl::GetFirstItem()
{
    return m_list ? m_list->First() : nullptr;
}

void* CFSParameterListCtrl::GetNextItem(void* item)
{
    return item ? AsRow(item)->Next() : nullptr;
}

bool CFSParameterListCtrl::GetColumnInfo(int column, ColumnInfo& info)
{
    if (column < 0 || column >= m_columns.Count())
        return false;
    info.title = m_columns.Title(column);
    info.format = m_columns.FormatFlag(column);
    info.width = TextWidth(info.title) + TextWidth(L"XXX");
    return true;
}

std::wstring CFSParameterListCtrl::GetItemText(void* item, int column)
{
    return item ? m_columns.CellText(*AsRow(item), column, m_twoD) : std::wstring();
}

int CFSParameterListCtrl::DisplayChecked(void*, int)
{
    return 0;
}

int CFSParameterListCtrl::NotifyCheckboxClicked(void*, int)
{
    return 0;
}

bool CFSParameterListCtrl::NotifyInplaceEditStart(void*, int column)
{
    // Asks by column code, not by position, because the columns differ from dialog to dialog.
    return KaFSParameterColumns::IsEditable(m_columns.Code(column));
}

int CFSParameterListCtrl::InplaceEditFillComboBox(void*, int, QStringList&)
{
    return 0;
}

bool CFSParameterListCtrl::InplaceEditEnd(void* item, int column, const std::wstring& text)
{
    wchar_t* end = nullptr;
    const double value = KaStrtod(text.c_str(), &end);
    // end still at the start of the text means no number was read, as with "abc"; the row then
    // stays unchanged.
    if (!item || end == text.c_str() || !KaFSParameterColumns::Edit(*AsRow(item), m_columns.Code(column), value))
        return false;
    if (m_list)
        m_list->NotifyChanged(AsRow(item), nullptr);
    return true;
}

bool CFSParameterListCtrl::DeleteItem(void* item)
{
    if (!m_list || !item)
        return false;
    // Subtract takes the row out of the list, and the unique_ptr deletes it on return.
    std::unique_ptr<KaVemoMathMeasurement> gone(m_list->Subtract(AsRow(item)));
    return true;
}

bool CFSParameterListCtrl::IsColumnSortable(int)
{
    return true;
}

int CFSParameterListCtrl::CompareItems(void* a, void* b, int column)
{
    return m_columns.Compare(*AsRow(a), *AsRow(b), column, m_twoD);
}
