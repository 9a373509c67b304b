#pragma once
// A photo's reference to its reseau: the reseau's name, its sub id and its comment (the sub name).

#include "core/KasoExport.h"

#include <string>

class CZipWrapper;
class KaReseauFile;

class KASO_API KaReseauDataDesc {
public:
    KaReseauDataDesc();
    KaReseauDataDesc(const KaReseauDataDesc& other);
    // The name is UTF-8; a null name is empty.
    KaReseauDataDesc(const char* name, unsigned int id);
    KaReseauDataDesc(const std::wstring& name, unsigned int id);
    // Name, sub id and comment of the reseau.
    explicit KaReseauDataDesc(const KaReseauFile& reseau);
    KaReseauDataDesc& operator=(const KaReseauDataDesc& other);
    virtual ~KaReseauDataDesc();

    // The sub name stays.
    void Set(const char* name, unsigned int id);
    // Null changes nothing.
    void Set(const KaReseauFile* reseau);

    // ExactMatch when the other's id is not 0, else Match.
    bool operator==(const KaReseauDataDesc& other) const;
    // Names equal ignoring case and ids equal.
    bool ExactMatch(const KaReseauDataDesc& other) const;
    // Names equal ignoring case.
    bool Match(const KaReseauDataDesc& other) const;

    unsigned int GetId() const { return m_id; }
    const std::wstring& GetName() const { return m_name; }
    const std::wstring& GetSubName() const { return m_subName; }

    // Binary record: the id (4 bytes), then name and sub name as UTF-16LE with a 0 unit each. A damaged
    // record gives false and leaves the description as it was.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

private:
    std::wstring m_name;
    unsigned int m_id = 0;
    std::wstring m_subName;
};
