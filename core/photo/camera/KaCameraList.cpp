/*
 * Reads and writes lists of cameras as text files and as binary records. Read tries the full
 * layout first and turns to the simple one if that added no camera; the parser calls back into
 * this list once per block, and each callback appends a camera or passes over the block. For
 * writing, Choose picks one layout for the whole list and WriteLayout sends it to a file or
 * stream. The text of a single camera comes from KaCamera, while the headers, braces and line ends
 * around it are added here.
 */
#include "core/photo/camera/KaCameraList.h"

#include "core/container/KaAsideStream.h"
#include "core/container/KaListRecord.h"
#include "core/logging/KaDebugOutput.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaWriter.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaPath.h"
#include "core/util/KasoBeep.h"

#include <locale>
#include <map>
#include <ostream>

namespace {

// Bytes of the shortest camera record: id, an empty name, flags, 26 doubles, kind.
constexpr unsigned int kMinCameraRecord = 4 + 2 + 4 + 26 * 8 + 4;

} // namespace

KaCameraList::KaCameraList() = default;

// Only the cameras are copied; the LinkHdl base starts afresh instead of taking over the other
// list's links.
KaCameraList::KaCameraList(const KaCameraList& other)
    : TKaListHeader<KaCamera>(other)
    , LinkHdl()
{
}

KaCameraList::KaCameraList(const std::wstring& fileName) { Read(fileName); }

KaCameraList::~KaCameraList() = default;

KaCamera* KaCameraList::AddCamera(KaReaderObject* reader, bool full)
{
    return Add(new KaCamera(reader, full));
}

bool KaCameraList::ContainsOnlyGentriCams() const
{
    for (const KaCamera* camera = First(); camera; camera = camera->NextConst()) {
        if (!camera->IsOldKaso())
            return false;
    }
    return true;
}

int KaCameraList::TestForMultipleCameras() const
{
    std::map<unsigned int, int> counts;
    for (const KaCamera* camera = First(); camera; camera = camera->NextConst())
        ++counts[camera->GetId()];
    int multiple = 0;
    for (const auto& [id, count] : counts) {
        // Two cameras may share an id without a report. Ids 1, 1, 2, 2, 2 give one report, for id
        // 2, and the result 1.
        if (count > 2) {
            KasoBeep(1000, 100);
            dbgprintf("** KaCameraList::TestForMultipleCameras Id %u %d Entries", id, count);
            ++multiple;
        }
    }
    return multiple;
}

bool KaCameraList::Read(const std::wstring& fileName)
{
    // Notification stays off while cameras are appended, so that listeners get the single event
    // below and not one per camera.
    SetNotify(false);
    const int before = Count();
    ReadFileFormatFull(fileName);
    // The count decides, not the return value: ReadFileFormatFull returns true for any existing
    // file, even one without a "CAMERA" block. Comparing with the earlier count also works for a
    // list that already held cameras.
    if (Count() == before)
        ReadFileFormatSimple(fileName);
    TestForMultipleCameras();
    SetNotify(true);
    NotifyChanged(nullptr, nullptr);
    return true;
}

bool KaCameraList::ReadFileFormatFull(const std::wstring& fileName)
{
    if (!KaExistFile(fileName))
        return false;
    KaReader reader(fileName);
    KaReaderObject camera("CAMERA", Link(this, &KaCameraList::ReadFormatFull));
    // In a file of the simple layout every camera is a bare block. Passing over them here adds
    // nothing, which is what sends Read on to the simple pass.
    KaReaderObject bare(Link(this, &KaCameraList::SkipBlock));
    reader.RegisterObject(camera);
    reader.RegisterObject(bare);
    // Whole file: the reader drops the opening brace of a bare block that follows a "CAMERA" block, and the
    // bare block's closing brace must not end the walk.
    reader.DoProcess(true);
    reader.LogErrorsToApplicationLogger();
    return true;
}

bool KaCameraList::ReadFileFormatSimple(const std::wstring& fileName)
{
    KaReader reader(fileName);
    KaReaderObject camera(Link(this, &KaCameraList::ReadFormatSimple));
    reader.RegisterObject(camera);
    reader.DoProcess(false);
    reader.LogErrorsToApplicationLogger();
    return true;
}

std::int32_t KaCameraList::ReadFormatFull(void* reader)
{
    AddCamera(static_cast<KaReaderObject*>(reader), true);
    return 1;
}

std::int32_t KaCameraList::ReadFormatSimple(void* reader)
{
    auto* object = static_cast<KaReaderObject*>(reader);
    KaStreamParser tokens = object->GetStreamParser();
    // The record constructor expects the id as the current token, so the opening brace is stepped
    // over first and the closing one is asked for only after the name has been read.
    tokens.GetParser().GetToken(KaTokBlockOpen);
    tokens.Next();
    // The unique_ptr owns the camera until the list takes it, so an exception at the closing brace
    // does not leak it.
    auto camera = std::make_unique<KaCamera>(object, false);
    tokens.GetParser().GetToken(KaTokBlockClose);
    Add(camera.release());
    return 1;
}

// Counts braces so that nested blocks are passed over whole: for { 1 { 2 } 3 } the depth runs 1,
// 2, 1, 0. The walk stops on the outer closing brace, or at the end of the file if the block is
// never closed.
std::int32_t KaCameraList::SkipBlock(void* reader)
{
    KaStreamParser tokens = static_cast<KaReaderObject*>(reader)->GetStreamParser();
    KaParser& parser = tokens.GetParser();
    if (parser.GetToken().GetType() != KaTokBlockOpen)
        return 1;
    for (int depth = 1; depth > 0;) {
        tokens.Next();
        switch (parser.GetToken().GetType()) {
        case KaTokBlockOpen:
            ++depth;
            break;
        case KaTokBlockClose:
            --depth;
            break;
        case KaTokEOF:
            return 1;
        default:
            break;
        }
    }
    return 1;
}

// One layout serves the whole list, so a single camera that does not fit moves all of them to the
// full layout. An empty list gets the simple layout, which is then just its header.
KaCameraList::Layout KaCameraList::Choose(bool bundleProgram) const
{
    if (bundleProgram)
        return Layout::Bundle;
    if (!ContainsOnlyGentriCams())
        return Layout::Full;
    // The simple record would lose what it has no place for.
    for (const KaCamera* camera = First(); camera; camera = camera->NextConst()) {
        if (!camera->FitsSimpleRecord())
            return Layout::Full;
    }
    return Layout::Simple;
}

std::ostream& KaCameraList::WriteLayout(std::ostream& os, Layout layout) const
{
    switch (layout) {
    case Layout::Bundle:
        // WriteGentriFormat ends without a line break, so it is added here; this layout has no
        // header.
        for (const KaCamera* camera = First(); camera; camera = camera->NextConst())
            camera->WriteGentriFormat(os) << '\n';
        return os;
    case Layout::Simple:
        return WriteSimpleFormat(WriteSimpleHeaderComment(os));
    case Layout::Full:
        return WriteFullFormat(os);
    }
    // Reached only with a value outside the enumeration; nothing is written then.
    return os;
}

bool KaCameraList::WriteFile(const std::wstring& fileName, bool bundleProgram) const
{
    KaAsideStream file(KaToNativePath(fileName));
    WriteLayout(file, Choose(bundleProgram));
    // The state of the stream is not tested after writing; the result of Commit is the only
    // outcome reported.
    return file.Commit();
}

bool KaCameraList::WriteFile(const wchar_t* fileName, bool bundleProgram) const
{
    // The null test must come first, since constructing a std::wstring from a null pointer is
    // undefined.
    return fileName && WriteFile(std::wstring(fileName), bundleProgram);
}

bool KaCameraList::WriteFile(std::ostream& os, bool bundleProgram) const
{
    // Flushing before the test lets an error in output that was still buffered count as a failure.
    return static_cast<bool>(WriteLayout(os, Choose(bundleProgram)).flush());
}

bool KaCameraList::WriteFileFormatFull(const std::wstring& fileName) const
{
    KaAsideStream file(KaToNativePath(fileName));
    WriteFullFormat(file);
    return file.Commit();
}

std::ostream& KaCameraList::WriteSimpleHeaderComment(std::ostream& os) const
{
    // The column order named in this text is the one KaCamera::Write produces and KaCamera::Read
    // expects, so the three change together.
    return os << "; \n"
                 "; KASOPLANUM 10 Version 9.050 Simple Camera File\n"
                 "; \n"
                 "; File Format: { Id  C  Xh  Yh  A1  A2  R0 \"Infotext\"}\n"
                 "; \n"
                 "\n";
}

std::ostream& KaCameraList::WriteSimpleFormat(std::ostream& os) const
{
    // The braces come from here because Write puts out only the values. A camera with id 1 and C =
    // 50 begins as "{ 1 50 ".
    for (const KaCamera* camera = First(); camera; camera = camera->NextConst())
        camera->Write(os << "{ ") << " }\n";
    return os;
}

std::ostream& KaCameraList::WriteFullFormat(std::ostream& os) const
{
    os << "; \n"
          "; KASOPLANUM 10 Version 9.050 General Purpose Camera File\n"
          "; \n"
          "; Ident: ID         Camera Id\n"
          ";        NAME       Camera Name\n"
          ";        MD         Mode: 0,1,2\n"
          ";        C          Camera Constant\n"
          ";        CV         Camera Constant Viva\n"
          ";        XH YH      Principial Point\n"
          ";        XHV YHV    Principial Point Viva\n"
          ";        R0 RM      Radial Symmetric Distortion, Rmax\n"
          ";        A1 A2 A3   Radial Symmetric Distortion\n"
          ";        B1 B2      Affine Distortion\n"
          ";        C1 C2      Tangential Distortion\n"
          ";        K1..K5     Extra Distortion and Parameters\n"
          "; \n"
          "\n";
    for (const KaCamera* camera = First(); camera; camera = camera->NextConst()) {
        os << s10 << "CAMERA" << KaBeginBlock << ' ';
        // Passing true adds CV, XHV and YHV, whatever the camera's kind, so the full layout loses
        // none of them.
        camera->WriteFullData(os, true) << ' ' << KaEndBlock << '\n';
    }
    return os;
}

// The shortest record is 222 bytes: 4 + 2 + 4 + 208 + 4. The constant has to follow any change to
// the fields that KaCamera::WriteV9 stores.
bool KaCameraList::ReadV9(CZipWrapper* zip) { return KaReadListV9(zip, *this, kMinCameraRecord); }

bool KaCameraList::WriteV9(CZipWrapper* zip) const { return KaWriteListV9(zip, *this); }
