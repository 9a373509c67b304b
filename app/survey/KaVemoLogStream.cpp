/*
 * Formats measurements and report parts as text and appends them to a file, which
 * OpenMeasurementLog has to open first. A log line is built whole as a string and then written,
 * while the report writers stream their pieces one after another and leave some line ends to the
 * caller. The user's locale decides only the separator between log fields, through
 * GetListSeparator; the stream itself keeps the classic locale.
 */
#include "app/survey/KaVemoLogStream.h"

#include "core/geometry/KaUnit.h"
#include "core/logging/KaDebugOutput.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaPath.h"

#include <langinfo.h>
#include <locale.h>

#include <locale>

namespace {

// Longest text of one log field.
constexpr std::size_t kMaxFieldChars = 527;
constexpr int kIdColumn = 8;
// Just holds three digits before the point with four decimals: 100.0000 has 8 characters.
constexpr int kPhiColumn = 8;
constexpr int kReportMetreDecimals = 3;
constexpr int kReportGonDecimals = 4;

// An absent value becomes an empty text, not a missing field, so the later fields keep their place
// in the line.
std::string Field(bool present, std::string text)
{
    if (!present)
        return {};
    if (text.size() > kMaxFieldChars)
        text.resize(kMaxFieldChars);
    return text;
}

} // namespace

// The classic locale groups no digits, so an id of 12345 is streamed as 12345 whatever global
// locale is set.
KaVemoLogStream::KaVemoLogStream() { imbue(std::locale::classic()); }

KaVemoLogStream::~KaVemoLogStream() = default;

void KaVemoLogStream::OpenMeasurementLog(const std::wstring& path)
{
    const std::string native = KaToNativePath(path);
    open(native, std::ios::out | std::ios::app);
    if (!is_open())
        dbgprintf("KaVemoLogStream: cannot open %s for appending\n", native.c_str());
}

bool KaVemoLogStream::WriteMeasurementLogLine(const MeasurementRecord& record)
{
    const std::string line = FormatMeasurementLogLine(record, GetListSeparator());
    if (good()) {
        *this << line;
        WriteEndOfLine();
    }
    return true;
}

std::string KaVemoLogStream::FormatMeasurementLogLine(const MeasurementRecord& record, const std::string& separator)
{
    // Each text is formatted whether or not its bit is set; Field then drops the absent ones. The
    // direction is turned into a reading without whole turns being added or taken off: hz = 5π/2
    // gives 0 gon and π/2 gives 400. The point number 42 is padded to 8 characters and followed by
    // a blank, 9 in all.
    const std::uint32_t f = record.flags;
    const std::string fields[] = {
        Field(f & vemo::kHasPointNumber, StringPrintfC("%-8d ", record.pointNumber)),
        Field(f & vemo::kHasHz, StringPrintfShown("%-3.4f ", 500 - record.hz * kGonPerRadian)),
        Field(f & vemo::kHasV, StringPrintfShown("%-3.4f ", record.v * kGonPerRadian)),
        Field(f & vemo::kHasSlopeDistance, StringPrintfShown("%-3.4f ", record.slopeDistance)),
        Field(f & vemo::kHasCode1, StringPrintfC("%-8d ", record.code1)),
        Field(f & vemo::kHasCode2, StringPrintfC("%-8d ", record.code2)),
        Field(f & vemo::kHasReflectorHeight, StringPrintfShown("%-3.4f ", record.reflectorHeight)),
        Field(f & vemo::kHasInstrumentHeight, StringPrintfShown("%-3.4f ", record.instrumentHeight)),
    };
    std::string line;
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        line += fields[i];
        // No separator after the last field, so a record without any flag bit yields seven
        // separators and nothing else.
        if (i + 1 < std::size(fields))
            line += separator;
    }
    return line;
}

void KaVemoLogStream::WriteLogComment(const char* text) { *this << "//  " << (text ? text : ""); }

void KaVemoLogStream::WriteLogHeader(const char* text)
{
    WriteSmallHeader();
    *this << (text ? text : "");
}

void KaVemoLogStream::WriteEndOfLine()
{
    *this << '\n';
    // Hands the line to the system at once, so it does not wait in the stream's buffer until the
    // file is closed.
    flush();
}

void KaVemoLogStream::WriteFixed(double value, int width, int decimals)
{
    WriteField(FixedText(value, decimals), width);
}

std::string KaVemoLogStream::FixedText(double value, int decimals)
{
    return StringPrintfShown("%.*f", decimals, value);
}

void KaVemoLogStream::WriteReportPosition(double x, double y, double z)
{
    *this << "Standpunkt / Position:";
    for (const double metres : {x, y, z})
        WriteFixed(metres, kReportColumn, kReportMetreDecimals);
}

void KaVemoLogStream::WriteReportOrientation(double angleRadian)
{
    *this << "Orientierung / Orientation:";
    WriteEndOfLine();
    *this << " Phi:   " << std::setw(kPhiColumn)
          << FixedText(KaShownGon(angleRadian * kGonPerRadian, kReportGonDecimals), kReportGonDecimals) << " gon";
    WriteEndOfLine();
}

void KaVemoLogStream::WriteReportHead(std::initializer_list<const char*> titles)
{
    *this << std::setw(kIdColumn) << "Id";
    for (const char* title : titles)
        WriteField(title, kReportColumn);
}

void KaVemoLogStream::WriteReportRow(unsigned id, std::initializer_list<std::pair<double, int>> values)
{
    // The row opens with the line end that WriteReportHead or the row before left out; after the
    // last row the caller has to write one.
    WriteEndOfLine();
    *this << std::setw(kIdColumn) << id;
    for (const auto& [value, decimals] : values)
        WriteFixed(value, kReportColumn, decimals);
}

std::string GetListSeparator()
{
    // A locale object of its own leaves the process's locale, and so other threads, untouched.
    const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return ";";
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    // Decided before freelocale, since radix points into data of that locale. A null or empty
    // radix counts as a decimal point and gives a comma.
    const std::string separator = (radix && radix[0] == ',') ? ";" : ",";
    freelocale(user);
    return separator;
}
