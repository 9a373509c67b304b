#pragma once
// The measurement log and the report file of the station computations: a narrow text file that every
// write appends to (opened, written and closed per measurement or report). Numbers are written with a
// decimal point whatever the locale; lines end with a line feed.

#include "core/logging/KaLogfile.h"
#include "drivers/common/VemoApi.h"

#include <initializer_list>
#include <iomanip>
#include <string>
#include <utility>

class KaVemoLogStream : public KaLogfile {
public:
    // Characters of a report column.
    static constexpr int kReportColumn = 12;

    KaVemoLogStream();
    ~KaVemoLogStream() override;

    // Opens path for appending and creates a missing file. A file that cannot be opened is reported to the
    // debugger output and leaves the stream failed: every writer then writes nothing.
    void OpenMeasurementLog(const std::wstring& path);

    // The record as one line of the measurement log, with the list separator and an end of line.
    // Returns true, also when the stream failed and nothing was written.
    bool WriteMeasurementLogLine(const MeasurementRecord& record);
    // The line without its end: eight fields, each empty when its flag bit is clear and cut to 527
    // characters; the first seven each followed by separator.
    static std::string FormatMeasurementLogLine(const MeasurementRecord& record, const std::string& separator);

    // "//  " and text (nothing more for null); no end of line.
    void WriteLogComment(const char* text);
    // 132 '/' and an end of line, "//  " with the local date and time in the ctime form (with its line
    // feed), then "//  " and text (nothing more for null); no end of line.
    void WriteLogHeader(const char* text);
    // A line feed, then a flush.
    void WriteEndOfLine();

    // A report column: value right-aligned in width characters, with a blank before it in any case, so that
    // a value as wide as its column does not run into the one before.
    template <class T>
    void WriteField(const T& value, int width)
    {
        *this << ' ' << std::setw(width - 1) << value;
    }
    // A report column of a number in fixed-point notation with decimals digits after the point, as WriteField.
    void WriteFixed(double value, int width, int decimals);
    // value in fixed-point notation with decimals digits after the point; a value that rounds to zero has no
    // sign.
    static std::string FixedText(double value, int decimals);
    // "Standpunkt / Position:" and the three coordinates (metres, to the millimetre) in report columns; no end
    // of line.
    void WriteReportPosition(double x, double y, double z);
    // "Orientierung / Orientation:" and the line " Phi:   " with the angle in gon (four decimals) and " gon",
    // each with its end of line.
    void WriteReportOrientation(double angleRadian);
    // The head of a report's table: "Id" in the id column, then each title in a report column; no end of line.
    void WriteReportHead(std::initializer_list<const char*> titles);
    // A row of a report's table on a line of its own: the id in the id column, then each value (first) with its
    // decimals (second) as WriteFixed writes it in a report column; no end of line.
    void WriteReportRow(unsigned id, std::initializer_list<std::pair<double, int>> values);
};

// The user's list separator: ";" where the user's numeric locale (the environment's LC_ALL, LC_NUMERIC or
// LANG) writes a decimal comma, "," where it writes a decimal point; ";" when that locale is not available.
std::string GetListSeparator();
