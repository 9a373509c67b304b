/*
 * Translates between the active flags of the points and the selection text, and prepares received
 * lists and pointing commands. SelectionText and ApplySelectionText are counterparts: the text one
 * writes sets the same marks when the other reads it.
 */
#include "app/ui/points/KaPointsPageLogic.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/measure/KaPointingValues.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "core/util/KaString.h"

#include <cwchar>
#include <cwctype>
#include <set>

namespace KaPointsPageLogic {

namespace {

// The C runtime's reading of a number: blanks, a sign, the digits up to the first other character; 0 for none.
unsigned ReadNumber(const std::wstring& piece)
{
    std::size_t at = 0;
    while (at < piece.size() && std::iswspace(static_cast<wint_t>(piece[at])))
        ++at;
    bool negative = false;
    if (at < piece.size() && (piece[at] == L'+' || piece[at] == L'-'))
        negative = piece[at++] == L'-';
    // The limit is tested after each digit, so the 64-bit value cannot overflow however long the
    // piece is. "12a" gives 12, while 4294967296 gives 0.
    unsigned long long value = 0;
    for (; at < piece.size() && piece[at] >= L'0' && piece[at] <= L'9'; ++at) {
        value = value * 10 + static_cast<unsigned>(piece[at] - L'0');
        if (value > 0xFFFFFFFFull)
            return 0; // no point carries a number this large
    }
    // A minus sign makes the whole piece 0, so "-5" does not name point 5.
    return negative ? 0 : static_cast<unsigned>(value);
}

} // namespace

std::wstring SelectionText(const KaPointList& points)
{
    std::wstring text;
    for (KaPoint* point = points.First(); point; point = point->Next()) {
        if (point->IsFlagSet(kFlagActive))
            text += std::to_wstring(point->GetId()) + L" ";
    }
    return text;
}

void ApplySelectionText(const std::wstring& text, KaPointList& points)
{
    // A set, so repeated ids do no harm. "3,7x" gives 3 and 7; points with other ids lose the
    // mark.
    std::set<unsigned> ids;
    for (const std::wstring& piece : StringSplit(std::wstring_view(text), std::wstring_view(L" ,.\t")))
        ids.insert(ReadNumber(piece));
    for (KaPoint* point = points.First(); point; point = point->Next()) {
        if (ids.count(point->GetId()))
            point->SetFlag(kFlagActive);
        else
            point->ClearFlag(kFlagActive);
    }
}

void RenumberReceived(KaPointList& received, const KaPointList& project)
{
    // With ids 1 to 12 in the project, three received points become 13, 14 and 15.
    received.Renumber(project.GetFreeId(0), nullptr, 1);
}

bool PositionInstrument(KaTheodolit& instrument, const KaPoint& point)
{
    // The values are computed first, and the telescope moves only if that succeeded.
    KaPointingValues values;
    if (!CalcPointingValues(instrument, point, values))
        return false;
    instrument.PositionTelescope(values.hzGon, values.vGon, false);
    return true;
}

} // namespace KaPointsPageLogic
