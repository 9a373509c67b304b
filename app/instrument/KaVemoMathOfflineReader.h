#pragma once
// Reads a raw-data file exported from the instrument into measurements, through the driver, as if its
// records had come over the serial line, and groups them by blocks of 1000 point numbers.

#include "app/instrument/KaTheodolitMeasurement.h"
#include "app/instrument/KaVemoMathOfflineList.h"
#include "core/objects/TKaListHeader.h"

#include <memory>
#include <string>

class CVemoDriver;

class KaVemoMathOfflineReader {
public:
    // The target list is not owned and must outlive the reader; the reader groups its current contents.
    explicit KaVemoMathOfflineReader(TKaListHeader<KaTheodolitMeasurement>& target);
    ~KaVemoMathOfflineReader();
    KaVemoMathOfflineReader(const KaVemoMathOfflineReader&) = delete;
    KaVemoMathOfflineReader& operator=(const KaVemoMathOfflineReader&) = delete;

    // Replaces the target list's contents by the file's measurements, in file order, and groups them anew.
    // False when the file is missing or cannot be read: the target list is then unchanged. Without a valid
    // driver the list ends up empty. Reading stops when the driver's cursor does not move forward, so a
    // damaged file cannot keep it going for ever.
    bool LoadRawFile(const std::wstring& path, CVemoDriver& driver);

    const KaVemoMathOfflineList& GetGroups() const { return *m_groups; }

private:
    TKaListHeader<KaTheodolitMeasurement>& m_target;
    std::unique_ptr<KaVemoMathOfflineList> m_groups;
};
