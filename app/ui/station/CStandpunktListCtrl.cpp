/*
 * Shows the stations of a project as rows with name, coordinates and instrument height, and lets
 * name and height be edited in place. The base class walks the rows through GetFirstItem and
 * GetNextItem as untyped pointers, which are cast back to stations. Notify follows the attached
 * list, and accepted edits are announced through it so that the other observers of the list are
 * told. Deleting a row also deletes its station.
 */
#include "app/ui/station/CStandpunktListCtrl.h"

#include "app/ui/sheet/KaHeightBounds.h"
#include "app/ui/station/KaListEvents.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaTextCodec.h"
#include "platform/MessageBox.h"
#include "uikit/KaUiTexts.h"
#include "vemotools/CVemoStandpunktList.h"
#include "vemotools/KaUnitLabel.h"

#include <cwctype>
#include <memory>

namespace {

// Valid because the rows come from GetFirstItem and GetNextItem, which hand out stations only.
CVemoStandpunkt* AsStation(void* item)
{
    return static_cast<CVemoStandpunkt*>(item);
}

// Lowest instrument height an in-place edit accepts; smaller values from zero up get a warning of
// their own.
constexpr double kRealisticHeight = 1.0;

} // namespace

CStandpunktListCtrl::CStandpunktListCtrl(QWidget* parent) : CListCtrlEx(parent) {}

CStandpunktListCtrl::~CStandpunktListCtrl()
{
    RemoveFromNotifyParent();
}

void CStandpunktListCtrl::SetStationList(CVemoStandpunktList* list)
{
    m_list = list;
    ChangeNotifyParent(list);
}

void CStandpunktListCtrl::Notify(KaNotifyEvent* event)
{
    if (!event)
        return;
    if (event->type == KaNotifyEvent::Destroyed) {
        // The pointer is cleared and the link cut before the event is followed, so a refill no
        // longer reaches the destroyed list.
        m_list = nullptr;
        RemoveFromNotifyParent();
    }
    KaFollowListEvent(*this, *event);
}

void* CStandpunktListCtrl::GetFirstItem()
{
    return m_list ? m_list->First() : nullptr;
}

void* CStandpunktListCtrl::GetNextItem(void* item)
{
    return item ? AsStation(item)->Next() : nullptr;
}

bool CStandpunktListCtrl::GetColumnInfo(int column, ColumnInfo& info)
{
    static const std::uint32_t kTitles[] = {kStrName, kStrX, kStrY, kStrZ, kStrHeight};
    // The limit 4 is the last index of kTitles and the last case in GetItemText; a new column has
    // to extend all three.
    if (column < 0 || column > 4)
        return false;
    // The name column gets room for nine digits, the others for six, plus three X as margin.
    const std::wstring sample = column == 0 ? L"999999999" : L"999999";
    info.title = KaVemoString(kTitles[column]);
    info.width = TextWidth(sample) + TextWidth(L"XXX");
    // Only the coordinates and the height carry a unit, and the title grows by its width.
    if (column > 0) {
        const std::wstring unit = GetUnitLabel(m_unit, true);
        info.title += unit;
        info.width += TextWidth(unit);
    }
    info.format = 1;
    return true;
}

std::wstring CStandpunktListCtrl::GetItemText(void* item, int column)
{
    const CVemoStandpunkt* station = AsStation(item);
    if (!station)
        return {};
    switch (column) {
    case 0: return station->GetName();
    // Rounding concerns the text alone: a stored 1.23456 shows as 1.235 and stays as it is.
    case 1: return StringPrintfShown(L"%.3f", station->GetX());
    case 2: return StringPrintfShown(L"%.3f", station->GetY());
    case 3: return StringPrintfShown(L"%.3f", station->GetZ());
    case 4: return StringPrintfShown(L"%.3f", station->GetInstrumentHeight());
    default: return {};
    }
}

int CStandpunktListCtrl::DisplayChecked(void*, int)
{
    return 0;
}

int CStandpunktListCtrl::NotifyCheckboxClicked(void*, int)
{
    return 0;
}

bool CStandpunktListCtrl::NotifyInplaceEditStart(void*, int column)
{
    // Coordinates cannot be edited here, only name and height.
    return column == 0 || column == 4;
}

int CStandpunktListCtrl::InplaceEditFillComboBox(void*, int, QStringList&)
{
    return 0;
}

bool CStandpunktListCtrl::InplaceEditEnd(void* item, int column, const std::wstring& text)
{
    // Returns true on refusal as well; the station then keeps its old value and the list sends no
    // change.
    CVemoStandpunkt* station = AsStation(item);
    if (!station)
        return true;
    if (column == 0) {
        station->SetName(text);
    } else if (column == 4) {
        wchar_t* end = nullptr;
        const double height = KaStrtod(text.c_str(), &end);
        // Catches both "abc", where no number was read, and "-1", which would otherwise get the
        // warning for unrealistic heights below.
        if (end == text.c_str() || height < 0) {
            KaVemoMessageBox(kStrInvalidHeight, kaplat::MessageBox::Ok | kaplat::MessageBox::IconWarning);
            return true;
        }
        if (height > KaHeightBounds::kInstrumentMax) {
            const std::wstring bounds = StringPrintfShown(KaUiTexts::Get(kUiEnterNumberBetweenUnit).c_str(),
                                                          KaHeightBounds::kInstrumentMin,
                                                          KaHeightBounds::kInstrumentMax, KaHeightBounds::kUnit);
            kaplat::MessageBox::Show(wstring2string(bounds), "",
                                     kaplat::MessageBox::Ok | kaplat::MessageBox::IconWarning);
            return true;
        }
        // An input of 0.5 is refused here, while exactly 1.0 passes, as does exactly
        // kInstrumentMax in the test above.
        if (height < kRealisticHeight) {
            KaVemoMessageBox(kStrHeightUnrealistic, kaplat::MessageBox::Ok | kaplat::MessageBox::IconWarning);
            return true;
        }
        station->SetInstrumentHeight(height);
    } else {
        return true;
    }
    // Reached only after a value was set, since each refusal returns earlier. The station page
    // hears this through its own observer and renews its text.
    if (m_list)
        m_list->NotifyChanged(station, nullptr);
    return true;
}

bool CStandpunktListCtrl::DeleteItem(void* item)
{
    if (!m_list || !item)
        return false;
    // Subtract takes the station out of the list, and the unique_ptr deletes it on return, so the
    // pointer must not be used afterwards.
    std::unique_ptr<CVemoStandpunkt> gone(m_list->Subtract(AsStation(item)));
    return true;
}

bool CStandpunktListCtrl::IsColumnSortable(int column)
{
    return column == 0;
}

int CStandpunktListCtrl::CompareItems(void* a, void* b, int column)
{
    // Other columns are not sortable, so their rows count as equal.
    if (column != 0)
        return 0;
    const std::wstring& p = AsStation(a)->GetName();
    const std::wstring& q = AsStation(b)->GetName();
    // Compares without regard to case, character by character, so "P10" comes before "P2" because
    // '1' is less than '2'.
    for (std::size_t i = 0; i < p.size() && i < q.size(); ++i) {
        const wint_t x = std::towlower(p[i]);
        const wint_t y = std::towlower(q[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With a common beginning the shorter name comes first: "ab" against "Abc" gives -1. Names
    // that differ only in case give 0.
    return p.size() < q.size() ? -1 : (p.size() > q.size() ? 1 : 0);
}
