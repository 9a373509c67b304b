#pragma once
// The additional observations of a bundle adjustment: at least 25 when new or read from an ".aob" file,
// so that an editor of fixed size can show them. Stored in the ".aob" text file, as a binary record and
// written into the input of the bundle program.

#include "core/KasoExport.h"
#include "core/objects/LinkHdl.h"
#include "core/objects/TKaListHeader.h"
#include "core/photo/bundle/KaBundleAOB.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class CZipWrapper;
class KaPointList;
class KaReaderObject;

class KASO_API KaBundleAOBList : public TKaListHeader<KaBundleAOB>, public LinkHdl {
public:
    // Observations a new list, and a list read from a file, holds at least.
    static constexpr int kMinCount = 25;

    // 25 default observations.
    KaBundleAOBList();

    // Empties the list, reads the ".aob" file and fills up to 25 with default observations (a missing
    // file gives 25 of them). A malformed value ends reading; the observations before it stay, the reader
    // logs the error. True; false for null.
    bool ReadFile(const std::wstring& path);
    bool ReadFile(const wchar_t* path);
    // The same without filling up: a missing file leaves the list as it was.
    bool ReadV50(const std::wstring& path);
    // The reader's callback: empties the list, then appends observations until a value cannot be read.
    // Standing at a closing brace then returns normally; otherwise the parser status is thrown on.
    int Read(KaReaderObject* reader);

    // Every observation as a line of the ".aob" file.
    std::ostream& Write(std::ostream& os) const;
    // Every active observation as a line of the bundle program's input.
    std::ostream& WriteGentri(std::ostream& os) const;
    // Writes the file whole or not at all (see KaAsideStream): the bundle program's lines with
    // bundleProgram, else the ".aob" lines. False when it could not be written; false for null.
    bool WriteFile(const std::wstring& path, bool bundleProgram) const;
    bool WriteFile(const wchar_t* path, bool bundleProgram) const;

    // Binary record: the count (64-bit), then the observations. Reading replaces the list, with one change
    // event, and does not fill it up; a short or damaged record gives false and leaves the list as it was.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

    // Makes every active observation whose two points are not both in the list inactive; the number of
    // active observations left. 0 for null.
    int ValidateActiveAOB(const KaPointList* points);

private:
    // Reads the file with Read as the reader's callback.
    void ReadWithCallback(const std::wstring& path);
    std::int32_t ReadRecord(void* reader);
    // Appends default observations up to kMinCount.
    void FillUp();
};
