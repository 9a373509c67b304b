#pragma once
// The points page's logic without its window: the selection text of the active control points (flag bit 4),
// the received point lists renumbered behind the project's points, and turning the instrument towards a point.

#include <string>

class KaPoint;
class KaPointList;
class KaTheodolit;

namespace KaPointsPageLogic {

// The flag bit "active control point".
constexpr int kFlagActive = 4;

// The ids of the active points in list order, each followed by one blank.
std::wstring SelectionText(const KaPointList& points);
// Marks exactly the points whose id the text names active: the text is split at blanks, commas, full stops and
// tabs, each piece read as a decimal number (its leading digits; 0 without any). No change is announced.
void ApplySelectionText(const std::wstring& text, KaPointList& points);
// Gives the received points consecutive ids behind the project's highest id (from 1 for an empty project), in
// their order.
void RenumberReceived(KaPointList& received, const KaPointList& project);
// Turns the instrument towards point; false, nothing sent, while the instrument is not oriented.
bool PositionInstrument(KaTheodolit& instrument, const KaPoint& point);

} // namespace KaPointsPageLogic
