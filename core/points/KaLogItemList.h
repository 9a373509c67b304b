#pragma once
// Measurement log: the entries of one log file (".mlg"), which grows by one line for every entry added,
// read back and exported as a coordinate file.

#include "core/KasoExport.h"
#include "core/objects/LinkHdl.h"
#include "core/objects/TKaListHeader.h"
#include "core/points/KaLogItem.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class KaReaderObject;

class KASO_API KaLogItemList : public TKaListHeader<KaLogItem>, public LinkHdl {
public:
    KaLogItemList();
    // Copies of the entries and the file name.
    KaLogItemList(const KaLogItemList& other);
    KaLogItemList& operator=(const KaLogItemList& other);
    ~KaLogItemList() override;

    // From now on every entry added is appended to this file.
    void SetFilename(const std::wstring& fileName) { m_fileName = fileName; }
    const std::wstring& GetFilename() const { return m_fileName; }

    // Appends a copy of item (the list owns it), then WriteItem; returns the list's entry.
    KaLogItem* AddItem(const KaLogItem& item);
    // Appends item, which the list takes over, then WriteItem; returns it.
    KaLogItem* AddItem(KaLogItem* item);
    // Appends the entry's line to the log file in one write. Without a file name nothing is written; a
    // file that cannot be opened or written is reported to the application logger and the entry stays
    // in the list all the same. Returns item.
    KaLogItem* WriteItem(KaLogItem* item);
    // Every entry and a line end after each, whatever the stream's locale.
    std::ostream& Write(std::ostream& os) const;

    // Appends the entries of the log file; one change event for each. An entry cut off by the end of the
    // file is dropped. The reader's errors (a missing file, a malformed entry, after which reading stops)
    // go to the application logger. Returns 1.
    int ReadFile(const std::wstring& fileName);
    // ReadFile of the file name set.
    int ReadFile();
    // Reads the entry that starts at the reader's current token and appends it; the end of the entry's
    // block stays the current token. A parser status other than at the end of an entry or of the file is
    // thrown on. Returns 1.
    int Read(KaReaderObject* reader);

    // Writes the logged points as a coordinate file with the ".coo" columns (id, control digits, x, y,
    // z), numbered firstId, firstId + 1, ... in list order in place of their time stamps. The file is
    // written aside and renamed over the target. The number of points written; 0 when the file could not
    // be created or written, or for a null name.
    int WriteAsCooFile(const std::wstring& fileName, unsigned int firstId) const;
    int WriteAsCooFile(const wchar_t* fileName, unsigned int firstId) const;
    // "MLG.coo" without a file name; else the log's folder and base name followed by "_MLG.coo", e.g.
    // "C:\job/site_MLG.coo" for "C:\job\site.mlg".
    std::wstring GetDefaultCooFilename() const;

private:
    std::int32_t ReadEntry(void* reader);

    std::wstring m_fileName;
};
