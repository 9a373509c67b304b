#pragma once
// What the station page does, without its window: which commands are possible, the text about the current
// station, taking a wizard's station into the project, and turning stations into control points.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CVemoStandpunkt;
class CVemoStandpunktList;
class KaPointList;
class KaTheodolit;

namespace KaStationPageLogic {

struct Commands {
    bool wizard = false;
    bool freeStationing = false;
    bool selectCurrent = false;
    bool takeAsControlPoints = false;
};
// The commands open while neither modeless station dialog is open, and with the selected row count.
Commands EnabledCommands(bool freeStationingOpen, bool orientationOpen, int selectedRows);

struct StationText {
    std::wstring text;
    std::uint32_t color = 0; // 0xRRGGBB
    bool oriented = false;
};
// The current station with its position while the instrument is oriented, else the warning in red.
StationText CurrentStationText(const KaTheodolit& instrument);

// The leading integer of a text as _wtoi reads it (blanks, a sign, digits); 0 when there is none or it
// does not fit.
int LeadingInteger(const std::wstring& text);

// Adds a control point (X, Y and Z control values) per station, numbered by the leading integer of its name,
// or by the first free number from 20000 when that is not positive or taken. Returns the number added.
int TakeAsControlPoints(const std::vector<const CVemoStandpunkt*>& stations, KaPointList& points);

// Adds a copy of station to the list. A station of the same name (same letter case) is replaced only when
// askReplace (given the name) agrees; null, nothing changed, when it does not.
CVemoStandpunkt* AddStationToProject(CVemoStandpunktList& list, const CVemoStandpunkt& station,
                                     const std::function<bool(const std::wstring&)>& askReplace);

} // namespace KaStationPageLogic
