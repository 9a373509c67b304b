/*
 * Feeds the measurements of one list to a list control through untyped item pointers. The base
 * class walks the rows with GetFirstItem and GetNextItem and gets headings from GetColumnInfo and
 * cell texts from GetItemText, which leaves the formatting to KaVemoMeasurementText. Registration
 * as an observer brings the list's events to Notify, which touches one row when the event names a
 * measurement and otherwise rebuilds. The control reads m_list without owning it, so the pointer
 * has to be cleared when the list is destroyed.
 */
#include "app/ui/measure/CVemoMeasurementListCtrl.h"

#include "app/ui/measure/KaVemoMeasurementText.h"
#include "app/ui/text/KaVemoStrings.h"
#include "core/geometry/KaUnit.h"
#include "vemotools/KaUnitLabel.h"

namespace {

// Indexed by column number, so the order has to follow KaVemoMeasurementText::Column; a new column
// needs its title at the same place.
constexpr std::uint32_t kTitles[KaVemoMeasurementText::ColumnCount] = {
    kStrColumnId,     kStrColumnHz,     kStrColumnV,          kStrColumnDistance,
    kStrColumnCode1,  kStrColumnCode2,  kStrColumnReflHeight, kStrColumnStationHeight,
    kStrColumnError};

// The unit of a column's values (eKaUnit): the angles in gon, the distance and the heights in metres.
int UnitOf(int column)
{
    switch (column) {
    case KaVemoMeasurementText::Hz:
    case KaVemoMeasurementText::V:
        return KaUnitGon;
    case KaVemoMeasurementText::Distance:
    case KaVemoMeasurementText::ReflectorHeight:
    case KaVemoMeasurementText::InstrumentHeight:
        return KaUnitMeter;
    default:
        return KaUnitUnknown;
    }
}

// The cast has no runtime check: it holds because the items are the pointers that First and Next
// supply.
KaTheodolitMeasurement* AsMeasurement(void* item)
{
    return static_cast<KaTheodolitMeasurement*>(item);
}

} // namespace

CVemoMeasurementListCtrl::CVemoMeasurementListCtrl(QWidget* parent) : CListCtrlEx(parent)
{
    // The decimals follow the column's width; a number a little too long is cut at the edge, not elided.
    setTextElideMode(Qt::ElideNone);
}

CVemoMeasurementListCtrl::~CVemoMeasurementListCtrl()
{
    // Ends the registration so that later list events do not reach a destroyed control.
    RemoveFromNotifyParent();
}

void CVemoMeasurementListCtrl::SetMeasurementList(MeasurementList* list)
{
    // The pointer and the registration change together, so the events in Notify concern the list
    // that GetFirstItem walks.
    m_list = list;
    ChangeNotifyParent(list);
}

void* CVemoMeasurementListCtrl::GetFirstItem()
{
    return m_list ? m_list->First() : nullptr;
}

void* CVemoMeasurementListCtrl::GetNextItem(void* item)
{
    return item ? AsMeasurement(item)->Next() : nullptr;
}

bool CVemoMeasurementListCtrl::GetColumnInfo(int column, ColumnInfo& info)
{
    // Guards the index into kTitles; a column outside the range leaves info untouched.
    if (column < 0 || column >= KaVemoMeasurementText::ColumnCount)
        return false;
    info.title = KaVemoString(kTitles[column]);
    if (const int unit = UnitOf(column); unit != KaUnitUnknown)
        info.title += L" " + GetUnitLabel(unit, true);
    info.format = 0;
    const bool error = column == KaVemoMeasurementText::Error;
    // Room for 11 digits in the error column and 15 in the others, plus three letters as margin.
    info.width = TextWidth(error ? L"99999999999" : L"999999999999999") + TextWidth(L"XXX");
    return true;
}

std::wstring CVemoMeasurementListCtrl::GetItemText(void* item, int column)
{
    if (!item)
        return {};
    // A wider column shows more decimals: 10 characters give 7, and the result stays between 3 and
    // 12.
    const int precision = KaVemoMeasurementText::Precision(GetColumnWidthInCharUnits(column, 6, 15));
    return KaVemoMeasurementText::Cell(AsMeasurement(item)->Record(), column, precision);
}

bool CVemoMeasurementListCtrl::DeleteItem(void*)
{
    // Refuses without touching the item, because the measurements belong to the list and not to
    // this control.
    return false;
}

bool CVemoMeasurementListCtrl::IsColumnSortable(int column)
{
    return column == KaVemoMeasurementText::Id;
}

int CVemoMeasurementListCtrl::CompareItems(void* a, void* b, int column)
{
    // A missing item compares as equal, so Record is not reached through a null pointer.
    if (column != KaVemoMeasurementText::Id || !a || !b)
        return 0;
    // Subtracted in 64 bits: 2000000000 and -2000000000 differ by 4000000000, which would overflow
    // 32 bits and could turn the order round.
    const std::int64_t difference =
        std::int64_t(AsMeasurement(a)->Record().pointNumber) - AsMeasurement(b)->Record().pointNumber;
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

void CVemoMeasurementListCtrl::Notify(KaNotifyEvent* event)
{
    switch (event->type) {
    case KaNotifyEvent::Changed:
        // A rebuild is also the fallback when ChangeUserData reports false for the named
        // measurement.
        if (!event->item || !ChangeUserData(event->item))
            RebuildList(false);
        break;
    case KaNotifyEvent::Added:
        if (event->item)
            AddUserData(event->item);
        else
            RebuildList(false);
        break;
    case KaNotifyEvent::Removed:
        if (event->item)
            DeleteUserData(event->item);
        else
            RebuildList(false);
        break;
    case KaNotifyEvent::Destroyed: // the list goes: show nothing rather than walk it
        // Cleared before the rebuild, since GetFirstItem then returns null instead of reading the
        // destroyed list.
        m_list = nullptr;
        RebuildList(false);
        break;
    default:
        break;
    }
}
