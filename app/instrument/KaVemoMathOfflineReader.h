#pragma once
// Reads a raw-data file exported from the instrument into measurements, through the driver, as if its
// records had come over the serial line, and groups them by blocks of 1000 point numbers.

#include "app/instrument/KaTheodolitMeasurement.h"
#include "app/instrument/KaVemoMathOfflineList.h"
#include "core/objects/TKaListHeader.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CVemoDriver;

class KaVemoMathOfflineReader {
public:
    // What could not be read: a record with values that were not taken, impossible or unreadable (the record
    // as the driver left it; its other values are kept), or the place from which on the driver did not move on.
    struct Problem {
        enum Kind { Refused, DriverStuck };
        Kind kind = Refused;
        std::size_t line = 0; // 1 for the file's first line
        MeasurementRecord record{};
    };

    // The target list is not owned and must outlive the reader; the reader groups its current contents.
    explicit KaVemoMathOfflineReader(TKaListHeader<KaTheodolitMeasurement>& target);
    ~KaVemoMathOfflineReader();
    KaVemoMathOfflineReader(const KaVemoMathOfflineReader&) = delete;
    KaVemoMathOfflineReader& operator=(const KaVemoMathOfflineReader&) = delete;

    // Replaces the target list's contents by the file's measurements, in file order, and groups them anew.
    // The file is cut into records at the driver's record terminator (at CR and LF alike when it is one of
    // them), and each record goes to the driver as if it had come over the serial line; the driver may read
    // several from one. One measurement for each record that holds an angle or a distance (a station line
    // with heights alone, a comment, a code alone are no measurement), a damaged record losing no other.
    // Values not taken (impossible or unreadable) become problems; their records keep their other values. False when the file is
    // missing or cannot be read: the target list is then unchanged. Without a valid driver the list ends up
    // empty. Reading stops, with a problem, when the driver's cursor does not move forward, so a damaged file
    // cannot keep it going for ever.
    bool LoadRawFile(const std::wstring& path, CVemoDriver& driver);
    // The same for the file's bytes, up to the first 0 byte.
    void ReadRawText(std::string_view text, CVemoDriver& driver);

    const KaVemoMathOfflineList& GetGroups() const { return *m_groups; }
    // What the last read could not read, in file order.
    const std::vector<Problem>& GetProblems() const { return m_problems; }

private:
    // Converts the record text, which starts at byte start of the file, while the driver says more
    // records follow in it; false when reading must end (no driver, or a driver that does not move on).
    bool ConvertRecord(const std::string& text, std::size_t start, std::string_view file, CVemoDriver& driver);

    TKaListHeader<KaTheodolitMeasurement>& m_target;
    std::unique_ptr<KaVemoMathOfflineList> m_groups;
    std::vector<Problem> m_problems;
};
