#pragma once
// Numbered, named object: the data part of every list node.

#include "core/KasoExport.h"

#include <iosfwd>
#include <string>

class CZipWrapper;
class KaReaderObject;

class KASO_API KaObject {
public:
    KaObject() = default;
    explicit KaObject(unsigned int id);
    explicit KaObject(const std::wstring& name);
    KaObject(unsigned int id, const std::wstring& name);
    KaObject(const KaObject& other) = default;
    KaObject& operator=(const KaObject& other)
    {
        m_id = other.m_id;
        // Most objects copied in bulk (keyword objects of the block text reader) have no name.
        if (!m_name.empty() || !other.m_name.empty())
            m_name = other.m_name;
        return *this;
    }
    virtual ~KaObject() = default;

    // Negative when this id is the greater one (ids compare unsigned).
    virtual int Compare(const KaObject* other) const;
    virtual int Compare(unsigned int id) const;
    virtual void Dump() const;

    // Block text form: a blank, the id right-aligned in four columns, a blank and the name in double quotes.
    std::ostream& Write(std::ostream& os) const;
    // Takes the id and the name from the reader's tokens, starting with the current one; a missing or
    // mistyped token throws the parser status, possibly after the id was set.
    int Read(KaReaderObject* reader);

    unsigned int GetId() const { return m_id; }
    void SetId(unsigned int id) { m_id = id; }
    // Adds delta to the id; the sum wraps.
    void OffsetId(unsigned int delta) { m_id += delta; }

    const std::wstring& GetName() const { return m_name; }
    void SetName(const std::wstring& name);
    // A null pointer empties the name.
    void SetName(const wchar_t* name);

    // Binary record: the id, then the name as UTF-16LE with a 0 unit. A short record gives false and
    // leaves the fields it does not hold whole unchanged.
    bool WriteV9(CZipWrapper* zip) const;
    bool ReadV9(CZipWrapper* zip);

private:
    unsigned int m_id = 0;
    std::wstring m_name;
};
