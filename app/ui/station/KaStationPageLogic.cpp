/*
 * Works out which station page commands are possible and the status text, and carries stations
 * into the point list or the project's station list. The functions keep no state between calls:
 * what they read or change comes in as arguments. Only TakeAsControlPoints and AddStationToProject
 * change anything, namely the list handed to them, and the first takes its point numbers from
 * station names through LeadingInteger.
 */
#include "app/ui/station/KaStationPageLogic.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "core/points/KaPointList.h"
#include "core/util/KaNumberText.h"
#include "vemotools/CVemoStandpunktList.h"

#include <climits>
#include <cwctype>
#include <memory>

namespace KaStationPageLogic {

namespace {

constexpr unsigned kFirstStationNumber = 20000;

} // namespace

Commands EnabledCommands(bool freeStationingOpen, bool orientationOpen, int selectedRows)
{
    const bool noDialog = !freeStationingOpen && !orientationOpen;
    // The values fill Commands in the order of its fields, so reordering the struct would swap
    // commands. Taking control points needs only a selected row: (true, false, 2) gives false,
    // false, false, true.
    return {noDialog, noDialog, noDialog && selectedRows == 1, selectedRows >= 1};
}

StationText CurrentStationText(const KaTheodolit& instrument)
{
    if (!instrument.IsOriented())
        return {KaVemoString(kStrNoStationActive), 0xD00000, false};
    const CVemoStandpunkt& station = instrument.GetStation();
    return {StringPrintfShown(L"%ls  [X=%.3f  Y=%.3f  Z=%.3f]", station.GetName().c_str(), station.GetX(), station.GetY(),
                         station.GetZ()),
            0x000000, true};
}

int LeadingInteger(const std::wstring& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    long long value = 0;
    // The limit is tested after each digit, long before a long long could overflow: "2147483648"
    // gives 0, while "12a" stops at the letter and gives 12.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        value = value * 10 + (text[i] - L'0');
        if (value > INT_MAX)
            return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

int TakeAsControlPoints(const std::vector<const CVemoStandpunkt*>& stations, KaPointList& points)
{
    int taken = 0;
    for (const CVemoStandpunkt* station : stations) {
        const int leading = LeadingInteger(station->GetName());
        unsigned number = static_cast<unsigned>(leading);
        // Find also sees the points added earlier in this loop: if 5 is free, "5a" takes it and a
        // following "5b" gets a number from GetFreeId.
        if (leading <= 0 || points.Find(number))
            number = points.GetFreeId(kFirstStationNumber);
        auto point = std::make_unique<KaPoint>(number, station->GetX(), station->GetY(), station->GetZ(), 7);
        point->SetName(station->GetName());
        points.Add(point.release());
        ++taken;
    }
    return taken;
}

CVemoStandpunkt* AddStationToProject(CVemoStandpunktList& list, const CVemoStandpunkt& station,
                                     const std::function<bool(const std::wstring&)>& askReplace)
{
    if (CVemoStandpunkt* old = list.Find(station.GetName(), true)) {
        // A missing askReplace counts as a refusal, so nothing is replaced unasked.
        if (!askReplace || !askReplace(station.GetName()))
            return nullptr;
        // The old station is freed at the end of this block, before Add reads station, so station
        // must not refer to that same element.
        std::unique_ptr<CVemoStandpunkt> gone(list.Subtract(old));
    }
    return list.Add(station);
}

} // namespace KaStationPageLogic
