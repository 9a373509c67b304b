/*
 * Describes table columns by code and turns a measurement row into titles, cell texts and a sort
 * order. One of the set functions has to run first: it loads the codes through SetFormat and then,
 * where a dialog shows lengths, the unit pairs. From then on a column index is mapped to its code,
 * Value fetches the number and converts lengths, and CellText and Compare both build on Value.
 * Angles bypass the unit table and are turned from radians into gon directly.
 */
#include "app/ui/station/KaFSParameterColumns.h"

#include "app/survey/KaVemoMathMeasurement.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "core/geometry/KaUnit.h"
#include "core/util/KaNumberText.h"
#include "vemotools/KaUnitLabel.h"

#include <cmath>

namespace {

// Both residual columns share one title text; the unit label that Title appends tells them apart,
// millimetres for the free station and gon for the orientation.
std::uint32_t TitleId(KaFSParameterColumns::eFormat code)
{
    switch (code) {
    case KaFSParameterColumns::FormatNumber: return kStrNumber;
    case KaFSParameterColumns::FormatX: return kStrXCoord;
    case KaFSParameterColumns::FormatY: return kStrYCoord;
    case KaFSParameterColumns::FormatZ: return kStrZCoord;
    case KaFSParameterColumns::FormatReflectorHeight: return kStrReflectorHeight;
    case KaFSParameterColumns::FormatDistance: return kStrDistance;
    case KaFSParameterColumns::FormatVertical: return kStrVerticalAngle;
    case KaFSParameterColumns::FormatHorizontal: return kStrHorizontalAngle;
    case KaFSParameterColumns::FormatDeltaX: return kStrDeltaX;
    case KaFSParameterColumns::FormatDeltaY: return kStrDeltaY;
    case KaFSParameterColumns::FormatDeltaZ: return kStrDeltaZ;
    case KaFSParameterColumns::FormatError:
    case KaFSParameterColumns::FormatOrientationError: return kStrError;
    }
    return 0;
}

} // namespace

void KaFSParameterColumns::SetFormat(const eFormat* codes)
{
    m_table.SetTable(codes);
}

void KaFSParameterColumns::SetFreeStationing(bool twoD, int projectUnit)
{
    static const eFormat k3D[] = {FormatNumber, FormatX, FormatY, FormatZ, FormatReflectorHeight, FormatDistance,
                                  FormatVertical, FormatHorizontal, FormatDeltaX, FormatDeltaY, FormatDeltaZ,
                                  FormatError, eFormat(0)};
    static const eFormat k2D[] = {FormatNumber, FormatX, FormatY, FormatZ, FormatReflectorHeight, FormatDistance,
                                  FormatVertical, FormatHorizontal, FormatDeltaX, FormatDeltaY, FormatError,
                                  eFormat(0)};
    // The format has to be set before the units, because SetFormat resets every unit pair.
    SetFormat(twoD ? k2D : k3D);
    const auto from = eKaUnit(projectUnit);
    for (eFormat code : {FormatX, FormatY, FormatZ, FormatReflectorHeight, FormatDistance})
        m_table.SetUnit(code, from, KaUnitMeter);
    // Residuals are small against coordinates, so they get millimetres: with a project in metres,
    // a deviation of 0.0031 is shown as 3.1000.
    for (eFormat code : {FormatDeltaX, FormatDeltaY, FormatDeltaZ, FormatError})
        m_table.SetUnit(code, from, KaUnitMillimeter);
}

void KaFSParameterColumns::SetOrientation(int projectUnit)
{
    static const eFormat kCodes[] = {FormatNumber, FormatX, FormatY, FormatHorizontal, FormatOrientationError,
                                     eFormat(0)};
    SetFormat(kCodes);
    // Only the two coordinates are lengths here. The direction and its residual need no pair, as
    // Value returns them without asking the table.
    m_table.SetUnit(FormatX, eKaUnit(projectUnit), KaUnitMeter);
    m_table.SetUnit(FormatY, eKaUnit(projectUnit), KaUnitMeter);
}

void KaFSParameterColumns::SetIntersection()
{
    // This set holds no length column, so no project unit is needed and the pairs stay zero.
    static const eFormat kCodes[] = {FormatNumber, FormatHorizontal, FormatVertical, eFormat(0)};
    SetFormat(kCodes);
}

std::wstring KaFSParameterColumns::Title(int column) const
{
    std::wstring title = KaVemoString(TitleId(Code(column)));
    eKaUnit unit = m_table.GetUnit(column);
    // The readings and the direction residual are gon in every column set; they are never converted.
    if (Code(column) == FormatVertical || Code(column) == FormatHorizontal || Code(column) == FormatOrientationError)
        unit = KaUnitGon;
    // A column without a display unit, such as the point number, keeps the bare title.
    if (unit != KaUnitUnknown)
        title += L" " + GetUnitLabel(unit, true);
    return title;
}

int KaFSParameterColumns::FormatFlag(int column) const
{
    switch (Code(column)) {
    case FormatNumber:
    case FormatX:
    case FormatZ:
    case FormatReflectorHeight:
        return 0;
    default:
        return 1;
    }
}

// Length cases leave the switch by break and are converted below; angle cases return at once,
// since a length conversion would falsify them. For the point number and unknown codes value is
// not written and the result is false.
bool KaFSParameterColumns::Value(const KaVemoMathMeasurement& row, int column, bool twoD, double& value) const
{
    switch (Code(column)) {
    case FormatX: value = row.GetX(); break;
    case FormatY: value = row.GetY(); break;
    case FormatZ: value = row.GetZ(); break;
    case FormatReflectorHeight: value = row.GetReflectorHeight(); break;
    case FormatDistance: value = row.GetSlopeDistance(); break;
    case FormatVertical: value = row.GetV() * kGonPerRadian; return true;
    // The reading runs against Hz: Hz = 0 gives 500 and Hz = π/2 gives 400. The result is not yet
    // reduced to one turn; CellText does that for display.
    case FormatHorizontal: value = 500.0 - row.GetHz() * kGonPerRadian; return true;
    case FormatDeltaX: value = row.GetDX(); break;
    case FormatDeltaY: value = row.GetDY(); break;
    case FormatDeltaZ: value = row.GetDZ(); break;
    case FormatError: value = twoD ? row.GetResidual2D() : row.GetResidual3D(); break;
    // In the orientation rows the DX field carries the direction residual, already in gon.
    case FormatOrientationError: value = row.GetDX(); return true;
    default: return false;
    }
    value = m_table.GetDisplayValue(column, value);
    return true;
}

std::wstring KaFSParameterColumns::CellText(const KaVemoMathMeasurement& row, int column, bool twoD) const
{
    const eFormat code = Code(column);
    if (code == FormatNumber)
        return StringPrintfC(L"%u", row.GetId());
    // Relies on the order of the enum: codes 1 to 5 describe the point itself, while codes 6 and
    // up are readings or results that mean nothing until the row is used.
    if (!row.IsUsed() && code > FormatReflectorHeight)
        return {};
    double value = 0;
    if (!Value(row, column, twoD, value))
        return {};
    constexpr int kDecimals = 4;
    // Brings the angle into one turn, so a reading of 500 appears as 100. The number of decimals
    // passed on has to match the format below, because a value just under 400 could otherwise
    // still be rounded up to a full turn.
    if (code == FormatHorizontal || code == FormatVertical)
        value = KaShownGon(value, kDecimals); // a full turn shows as 0
    return StringPrintfShown(L"%.4f", value);
}

int KaFSParameterColumns::Compare(const KaVemoMathMeasurement& a, const KaVemoMathMeasurement& b, int column,
                                  bool twoD) const
{
    const eFormat code = Code(column);
    if (code == FormatNumber)
        return a.GetId() < b.GetId() ? -1 : (a.GetId() > b.GetId() ? 1 : 0);
    // The two residual columns, codes 12 and 13, lie outside this range, so all their rows count
    // as equal.
    if (code < FormatX || code > FormatDeltaZ)
        return 0;
    double va = 0;
    double vb = 0;
    // The result can be ignored: after the range check the code is 2 to 11, and Value yields a
    // number for each of these.
    Value(a, column, twoD, va);
    Value(b, column, twoD, vb);
    return va < vb ? -1 : (va > vb ? 1 : 0);
}

// Accepts the same codes as IsEditable, 2 to 8; for any other the row stays untouched and the
// result is false.
bool KaFSParameterColumns::Edit(KaVemoMathMeasurement& row, eFormat code, double value)
{
    switch (code) {
    case FormatX: row.SetX(value); return true;
    case FormatY: row.SetY(value); return true;
    case FormatZ: row.SetZ(value); return true;
    case FormatReflectorHeight: row.SetReflectorHeight(value); return true;
    case FormatDistance: row.SetSlopeDistance(value); return true;
    case FormatVertical: row.SetV(value); return true;
    case FormatHorizontal: row.SetHz(value); return true;
    default: return false;
    }
}
