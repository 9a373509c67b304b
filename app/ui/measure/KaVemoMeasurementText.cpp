/*
 * Formats single fields of a measurement record as cell text. Cell first settles whether the
 * record holds the column's value, using a flag table in column order, and then converts angles to
 * gon or looks up code names. Precision supplies the number of decimals that callers pass to Cell.
 */
#include "app/ui/measure/KaVemoMeasurementText.h"

#include "core/geometry/KaUnit.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaTextCodec.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// One flag per column in the order of Column; a shifted entry would test the wrong value's
// presence.
constexpr std::array<std::uint32_t, KaVemoMeasurementText::ColumnCount> kFlags = {
    vemo::kHasPointNumber, vemo::kHasHz,   vemo::kHasV,   vemo::kHasSlopeDistance,     vemo::kHasCode1,
    vemo::kHasCode2,       vemo::kHasReflectorHeight, vemo::kHasInstrumentHeight, vemo::kInstrumentError};

} // namespace

std::wstring KaVemoMeasurementText::Cell(const MeasurementRecord& record, int column, int precision)
{
    // The name stands in only when there is no point number; with both flags set the number is
    // shown.
    if (column == Id && !(record.flags & vemo::kHasPointNumber) && (record.flags & vemo::kHasPointName)) {
        // The length is bounded by the buffer, since a name that fills it may have no terminating
        // zero.
        const std::size_t length = strnlen(record.pointName, sizeof record.pointName);
        return string2wstring(std::string(record.pointName, length));
    }
    // The range test has to come first, as it protects the index into kFlags.
    if (column < 0 || column >= ColumnCount || !(record.flags & kFlags[static_cast<std::size_t>(column)]))
        return {};
    switch (column) {
    case Id:
        return StringPrintfC(L"%d", int(record.pointNumber));
    case Hz: // the instrument's own reading, not brought into [0, 400)
        // The reading falls as hz rises: 0 gives 500, π/2 gives 400 and π gives 300.
        return StringPrintfShown(L"%.*f", precision, 500 - double(record.hz) * kGonPerRadian);
    case V:
        return StringPrintfShown(L"%.*f", precision, double(record.v) * kGonPerRadian);
    case Distance:
        return StringPrintfShown(L"%.*f", precision, double(record.slopeDistance));
    case Code1:
        return CodeName(record.code1);
    case Code2:
        return CodeName(record.code2);
    case ReflectorHeight:
        return StringPrintfShown(L"%.*f", precision, double(record.reflectorHeight));
    case InstrumentHeight:
        return StringPrintfShown(L"%.*f", precision, double(record.instrumentHeight));
    default:
        return StringPrintfC(L"%d", int(record.instrumentError));
    }
}

std::wstring KaVemoMeasurementText::CodeName(std::int32_t code)
{
    static constexpr const wchar_t* kNames[] = {L"R_FIX", L"B_BACK", L"B_FORW", L"OML",
                                                L"OML01", L"OML02",  L"PP",     L"NP"};
    return code >= 0 && code < 8 ? kNames[code] : L"?";
}

int KaVemoMeasurementText::Precision(int widthInChars)
{
    // Widths of 4, 10 and 20 give 3, 7 and 12 decimals.
    return std::clamp(widthInChars, 6, 15) - 3;
}
