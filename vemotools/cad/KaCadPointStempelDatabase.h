#pragma once
// The stamps of the CAD plug-in and which of them labels the points drawn; labels are drawn only while the
// database is active. Kept in the current user's registry under kRegistryKey:
//   "Active" (number 0/1), "Current" (number, index of the current stamp), and per stamp a sub-key "Stamp<n>"
//   (n from 1) with "Name" and per label a sub-key "Element<m>" (m from 1) with "Tokens", "Layer", "Height",
//   "OffsetX", "OffsetY", "OffsetZ" (numbers as texts with '.'). Numbering ends at the first missing sub-key.

#include "vemotools/VemoToolsExport.h"
#include "vemotools/cad/KaCadPointStempel.h"

#include <vector>

class VEMOTOOLS_API KaCadPointStempelDatabase {
public:
    static constexpr const char* kRegistryKey = "Software\\Dravenko\\KASOPLANUM 10 V9\\KavArchTool\\Stamps";

    // Empty and inactive.
    KaCadPointStempelDatabase() = default;

    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }

    // The current stamp, null when there is none.
    const KaCadPointStempel* GetCurrentStempel() const;
    // Index of the current stamp, -1 when there is none.
    int GetCurrentStempelIndex() const;
    // Makes stamp index the current one; false, nothing changed, for an index that names no stamp.
    bool SetSelStempel(int index);
    const std::vector<KaCadPointStempel>& GetStempelObjects() const { return m_stamps; }
    // Appends a stamp; the first one becomes the current one.
    void AddStempel(const KaCadPointStempel& stamp);

    // Replaces the database by the registry's; a value that is missing or no number keeps its default. False,
    // the database empty and inactive, when the key is missing.
    bool LoadFromRegistry();
    // Replaces the registry's stamps by these; false when a value could not be written.
    bool SaveToRegistry() const;

private:
    bool m_active = false;
    std::vector<KaCadPointStempel> m_stamps;
    int m_current = -1;
};
