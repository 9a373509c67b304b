/*
 * Shows a point list as a table whose columns are chosen at run time by codes. Row items are
 * pointers to the list's own points, and cell texts are computed when asked for. SetFormat has to
 * come before SetUnitFormat, because it discards the units. Edits and checkbox clicks change the
 * point itself and tell the list's other observers, while Notify brings in changes made elsewhere.
 * Titles, values, texts and comparisons each switch on the same codes, so a new column has to be
 * considered in all of them.
 */
#include "vemotools/ui/CCoordListCtrlBase.h"
#include "vemotools/ui/KaVemoToolsTexts.h"

#include "core/geometry/KaUnit.h"
#include "core/points/KaPointList.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"
#include "vemotools/KaUnitLabel.h"

#include <cmath>

namespace {

std::wstring Title(int code)
{
    // An unknown code gives an empty title, which GetColumnInfo turns into "?".
    switch (code) {
    case KaPointRWId:
        return KaVemoToolsTexts::Get(kVtColumnNumber);
    case KaPointRWName:
        return L"Name";
    case KaPointRWFlag:
        return L"Flag";
    case KaPointRWControl123:
    case KaPointRWControlNumber:
        return L"Code";
    case KaPointRWX:
        return L"X";
    case KaPointRWY:
        return L"Y";
    case KaPointRWZ:
        return L"Z";
    case KaPointRWDx:
        return L"dx";
    case KaPointRWDy:
        return L"dy";
    case KaPointRWDz:
        return L"dz";
    case KaPointRWDs:
        return L"ds";
    case KaPointRWColor:
        return KaVemoToolsTexts::Get(kVtColumnColour);
    case KaPointRWImageCount:
        return KaVemoToolsTexts::Get(kVtColumnImages);
    case CCoordListCtrlBase::ColumnActive:
        return KaVemoToolsTexts::Get(kVtColumnActive);
    default:
        return {};
    }
}

bool IsLength(int code)
{
    // Relies on the length codes lying together in their enumeration, from KaPointRWX to
    // KaPointRWDs.
    return (code >= KaPointRWX && code <= KaPointRWDs);
}

// Decimals shown for a length in a unit: tenths of a millimetre.
int Decimals(int unit)
{
    switch (unit) {
    case KaUnitMillimeter:
        return 1;
    case KaUnitCentimeter:
        return 2;
    case KaUnitMeter:
        return 3;
    case KaUnitMicrometer:
        return 0;
    case KaUnitInch:
        return 3;
    default:
        return 4;
    }
}

KaPoint* AsPoint(void* item)
{
    // Row items pass through the base class untyped, so the cast is valid only for a pointer that
    // was a KaPoint* when it became void*.
    return static_cast<KaPoint*>(item);
}

} // namespace

CCoordListCtrlBase::CCoordListCtrlBase(QWidget* parent) : CListCtrlEx(parent) {}

CCoordListCtrlBase::~CCoordListCtrlBase()
{
    // Ends the observation while this object is still whole, so that no notice reaches a control
    // half destroyed.
    RemoveFromNotifyParent();
}

void CCoordListCtrlBase::SetCoordList(KaPointList* list, bool observe)
{
    // The list is not owned. Without observe no Destroyed event arrives to clear this pointer, so
    // the caller must set another list or null before the list goes away.
    m_list = list;
    ChangeNotifyParent(observe ? list : nullptr);
}

void CCoordListCtrlBase::SetFormat(const int* codes)
{
    m_columns.clear();
    // The codes end with a 0, and a null array leaves no columns. Units of 0 mean that none is
    // set: the title then shows no unit.
    for (const int* code = codes; code && *code != 0; ++code)
        m_columns.push_back({*code, 0, 0});
}

void CCoordListCtrlBase::SetUnitFormat(int code, int from, int to)
{
    // Goes through all columns, since a code may appear more than once; a code that is not shown
    // changes nothing.
    for (Column& column : m_columns) {
        if (column.code == code) {
            column.from = from;
            column.to = to;
        }
    }
}

KaPoint* CCoordListCtrlBase::GetSelCoord() const
{
    return AsPoint(GetFirstSelectedItem());
}

void CCoordListCtrlBase::Notify(KaNotifyEvent* event)
{
    if (!event)
        return;
    switch (event->type) {
    case KaNotifyEvent::Changed:
        // A change that names no item, or one for which ChangeUserData gives false, falls back to
        // rebuilding the rows.
        if (!event->item || !ChangeUserData(event->item))
            RebuildList(true);
        break;
    case KaNotifyEvent::Added:
        if (event->item)
            AddUserData(event->item);
        else
            RebuildList(true);
        break;
    case KaNotifyEvent::Removed:
        if (event->item)
            DeleteUserData(event->item);
        else
            RebuildList(true);
        break;
    case KaNotifyEvent::Destroyed:
        // Cleared before the rebuild, so that GetFirstItem gives null and the rebuild does not
        // walk a list that is going away.
        m_list = nullptr;
        RebuildList(false);
        break;
    default:
        break;
    }
}

const CCoordListCtrlBase::Column* CCoordListCtrlBase::ColumnAt(int column) const
{
    // Negative and too large numbers both give null, which the callers test. The pointer leads
    // into m_columns, so it must not be kept across SetFormat.
    return column >= 0 && column < int(m_columns.size()) ? &m_columns[std::size_t(column)] : nullptr;
}

void* CCoordListCtrlBase::GetFirstItem()
{
    return m_list ? m_list->First() : nullptr;
}

void* CCoordListCtrlBase::GetNextItem(void* item)
{
    return item ? AsPoint(item)->Next() : nullptr;
}

bool CCoordListCtrlBase::GetColumnInfo(int column, ColumnInfo& info)
{
    const Column* c = ColumnAt(column);
    if (!c)
        return false;
    const std::wstring title = Title(c->code);
    info.title = title.empty() ? L"?" : title;
    // Only length columns show a unit, so units set for a name column do not appear in its title.
    if (c->to != 0 && IsLength(c->code))
        info.title += L" " + GetUnitLabel(c->to, true);
    info.format = c->code == KaPointRWName ? 0 : c->code == KaPointRWControl123 || c->code == ColumnActive ? 2 : 1;
    info.width = 0;
    return true;
}

bool CCoordListCtrlBase::Value(const KaPoint& p, const Column& column, double& value) const
{
    // The result also tells the callers what kind of column it is: false means no length, with
    // value untouched, and they go on to their own switch.
    switch (column.code) {
    case KaPointRWX:
        value = p.x;
        break;
    case KaPointRWY:
        value = p.y;
        break;
    case KaPointRWZ:
        value = p.z;
        break;
    case KaPointRWDx:
        value = p.dx;
        break;
    case KaPointRWDy:
        value = p.dy;
        break;
    case KaPointRWDz:
        value = p.dz;
        break;
    case KaPointRWDs:
        // The length of the deviation is computed from its parts each time: 3, 4 and 12 give 13.
        value = std::sqrt(p.dx * p.dx + p.dy * p.dy + p.dz * p.dz);
        break;
    default:
        return false;
    }
    // Converting last means that the parts of ds are combined in the list's own unit.
    ConvertUnit(&value, static_cast<eKaUnit>(column.from), static_cast<eKaUnit>(column.to));
    return true;
}

std::wstring CCoordListCtrlBase::GetItemText(void* item, int column)
{
    const Column* c = ColumnAt(column);
    const KaPoint* p = AsPoint(item);
    if (!c || !p)
        return {};
    double value = 0;
    // The decimals follow the display unit: 1 for millimetres, and the 3 of metres when no unit is
    // set.
    if (Value(*p, *c, value))
        return StringPrintfShown(L"%.*f", Decimals(c->to != 0 ? c->to : KaUnitMeter), value);
    // ColumnActive has no case here and gives an empty text, as DisplayChecked supplies its state.
    switch (c->code) {
    case KaPointRWId:
        return StringPrintfC(L"%u", p->GetId());
    case KaPointRWName:
        return p->GetName();
    case KaPointRWFlag:
        return StringPrintfC(L"%d", p->IsFlagSet(~0));
    case KaPointRWControl123:
        return string2wstring(KaPoint::GetControlCodeAsXYZ(p->GetControlFlags()));
    case KaPointRWControlNumber:
        return StringPrintfC(L"%d", int(p->GetControlFlags()));
    case KaPointRWColor:
        return StringPrintfC(L"%08X", p->GetColor());
    case KaPointRWImageCount:
        return StringPrintfC(L"%d", int(p->GetImageCount()));
    default:
        return {};
    }
}

int CCoordListCtrlBase::DisplayChecked(void* item, int column)
{
    const Column* c = ColumnAt(column);
    if (!c || c->code != ColumnActive || !item)
        return 0;
    // A set flag gives 2 and a clear one 1; 0 is kept for cells without a checkbox, which
    // NotifyCheckboxClicked relies on to ignore clicks there.
    return AsPoint(item)->IsFlagSet(FlagActive) ? 2 : 1;
}

int CCoordListCtrlBase::NotifyCheckboxClicked(void* item, int column)
{
    if (DisplayChecked(item, column) == 0)
        return 0;
    KaPoint* p = AsPoint(item);
    if (p->IsFlagSet(FlagActive))
        p->ClearFlag(FlagActive);
    else
        p->SetFlag(FlagActive);
    // The other observers of the list hear of it; this control's row is refreshed by its caller.
    if (m_list)
        m_list->NotifyChanged(p, this);
    // Runs last, so the handler finds the flag changed and the other observers informed.
    if (m_checkHandler)
        m_checkHandler();
    return 1;
}

bool CCoordListCtrlBase::NotifyInplaceEditStart(void*, int column)
{
    const Column* c = ColumnAt(column);
    // Only the name and the three coordinates can be edited. InplaceEditEnd asks this again before
    // it writes, so a column that is not editable is refused there too.
    return c && (c->code == KaPointRWName || c->code == KaPointRWX || c->code == KaPointRWY || c->code == KaPointRWZ);
}

bool CCoordListCtrlBase::InplaceEditEnd(void* item, int column, const std::wstring& text)
{
    const Column* c = ColumnAt(column);
    KaPoint* p = AsPoint(item);
    if (!c || !p || !NotifyInplaceEditStart(item, column))
        return false;
    if (c->code == KaPointRWName) {
        p->SetName(text);
    } else {
        // A comma is accepted as the decimal sign. For a list in metres shown in millimetres,
        // "1500,5" is read as 1500.5 and stored as 1.5005.
        std::wstring number = text;
        for (wchar_t& ch : number) {
            if (ch == L',')
                ch = L'.';
        }
        wchar_t* end = nullptr;
        double value = KaStrtod(number.c_str(), &end);
        // Text without a number, an infinity and a NaN are refused before the point is touched, so
        // the old coordinate stays and no observer is told.
        if (end == number.c_str() || !std::isfinite(value))
            return false;
        // Back from the display unit into the unit the list holds.
        ConvertUnit(&value, static_cast<eKaUnit>(c->to), static_cast<eKaUnit>(c->from));
        (c->code == KaPointRWX ? p->x : c->code == KaPointRWY ? p->y : p->z) = value;
    }
    if (m_list)
        m_list->NotifyChanged(p, this);
    return true;
}

bool CCoordListCtrlBase::DeleteItem(void* item)
{
    if (!m_list || !item)
        return false;
    // Subtract takes the point out of the list and hands it back to be freed here, so item must
    // not be used afterwards. A null result makes the delete do nothing.
    delete m_list->Subtract(AsPoint(item));
    return true;
}

bool CCoordListCtrlBase::IsColumnSortable(int column)
{
    return ColumnAt(column) != nullptr;
}

int CCoordListCtrlBase::CompareItems(void* a, void* b, int column)
{
    const Column* c = ColumnAt(column);
    const KaPoint* p = AsPoint(a);
    const KaPoint* q = AsPoint(b);
    if (!c || !p || !q)
        return 0;
    // Compares without subtracting, which would wrap for unsigned ids: 2 against 5 gives -1.
    // Values of which neither is smaller count as equal.
    const auto order = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    double u = 0, v = 0;
    // Lengths are compared as numbers, so 9.5 comes before 10.0; their texts would sort the other
    // way round.
    if (Value(*p, *c, u) && Value(*q, *c, v))
        return order(u, v);
    switch (c->code) {
    case KaPointRWId:
        return order(p->GetId(), q->GetId());
    case KaPointRWName:
        return p->GetName().compare(q->GetName());
    case KaPointRWControl123:
    case KaPointRWControlNumber:
        return order(p->GetControlFlags(), q->GetControlFlags());
    case ColumnActive:
        // Reduces the flag to yes or no, so that inactive points sort before active ones.
        return order(p->IsFlagSet(FlagActive) != 0, q->IsFlagSet(FlagActive) != 0);
    default:
        // The remaining codes are ordered by their shown text. A colour is written with eight
        // hexadecimal digits, so its text order is also its numeric order.
        return GetItemText(a, column).compare(GetItemText(b, column));
    }
}
