#pragma once
// The cameras of a project, with the camera files: the full layout ("CAMERA" keyword blocks), the simple
// layout (bare blocks of seven values and a name) and the camera lines of the bundle program.

#include "core/KasoExport.h"
#include "core/objects/LinkHdl.h"
#include "core/objects/TKaListHeader.h"
#include "core/photo/camera/KaCamera.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class CZipWrapper;
class KaReaderObject;

class KASO_API KaCameraList : public TKaListHeader<KaCamera>, public LinkHdl {
public:
    KaCameraList();
    KaCameraList(const KaCameraList& other);
    // Reads the camera file (see Read).
    explicit KaCameraList(const std::wstring& fileName);
    ~KaCameraList() override;

    // A camera constructed from the reader's full or simple record, appended and returned.
    KaCamera* AddCamera(KaReaderObject* reader, bool full);
    // Every camera has kind 0; true for an empty list.
    bool ContainsOnlyGentriCams() const;
    // Beeps and writes a debug line for every id held by more than two cameras; returns their number.
    int TestForMultipleCameras() const;

    // Appends the cameras of a camera file of either layout, with one change event; a file holding
    // "CAMERA" blocks gives only those. Read errors are logged. Always true.
    bool Read(const std::wstring& fileName);
    // Appends one camera per "CAMERA" block; false when the file does not exist.
    bool ReadFileFormatFull(const std::wstring& fileName);
    // Appends one camera per bare block; true.
    bool ReadFileFormatSimple(const std::wstring& fileName);
    // Reader callbacks: the current token starts the camera's record ("CAMERA" block), resp. its block.
    std::int32_t ReadFormatFull(void* reader);
    std::int32_t ReadFormatSimple(void* reader);

    // Replaces the file (written aside, then renamed) by the bundle-program lines (bundleProgram), the
    // simple layout when it holds every camera whole (kind 0, no values beyond its seven), else the full
    // layout. False when the file could not be written; an existing file then stays as it was. A null
    // name gives false.
    bool WriteFile(const std::wstring& fileName, bool bundleProgram) const;
    bool WriteFile(const wchar_t* fileName, bool bundleProgram) const;
    // The same layouts into a stream; false when the stream failed.
    bool WriteFile(std::ostream& os, bool bundleProgram) const;
    // The full layout, whatever the cameras.
    bool WriteFileFormatFull(const std::wstring& fileName) const;
    // Header and blocks of the simple layout; numbers are written in the "C" locale.
    std::ostream& WriteSimpleHeaderComment(std::ostream& os) const;
    std::ostream& WriteSimpleFormat(std::ostream& os) const;
    std::ostream& WriteFullFormat(std::ostream& os) const;

    // Binary record: the number of cameras (64-bit), then their records. Reading appends with one change
    // event; false when the record is damaged or held fewer cameras than it announced.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

private:
    enum class Layout { Bundle, Simple, Full };
    Layout Choose(bool bundleProgram) const;
    std::ostream& WriteLayout(std::ostream& os, Layout layout) const;
    // Passes over a bare block in the full layout.
    std::int32_t SkipBlock(void* reader);
};
