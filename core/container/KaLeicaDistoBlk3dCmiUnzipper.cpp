#include "core/container/KaLeicaDistoBlk3dCmiUnzipper.h"

#include "core/container/CZipWrapper.h"
#include "core/container/KaXmlElementText.h"
#include "core/container/KaZipArchiveReader.h"
#include "core/logging/KaApplicationLogger.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaPath.h"
#include "core/util/KaString.h"
#include "core/util/KaTextCodec.h"

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kMinStreamTail = 11;

// True when no element of the relative path is "..", so it stays below the folder it is joined to.
bool StaysInside(const std::wstring& relative)
{
    const std::vector<std::wstring> parts = StringSplit(relative, L"/\\");
    return std::none_of(parts.begin(), parts.end(), [](const std::wstring& part) { return part == L".."; });
}

// The text of the description's Name element, the item read as a 0-terminated UTF-8 text. The text is
// collected as the item arrives, up to its first 0 byte; the rest is read only to check the item.
std::optional<std::wstring> ReadDescriptionName(KaZipArchiveReader& archive, const ZIPENTRY& entry)
{
    std::string text;
    bool ended = false;
    const auto collect = [&](const unsigned char* piece, std::size_t size) {
        if (!ended) {
            const auto* begin = reinterpret_cast<const char*>(piece);
            const auto* zero = static_cast<const char*>(std::memchr(begin, 0, size));
            ended = zero != nullptr;
            text.append(begin, ended ? static_cast<std::size_t>(zero - begin) : size);
        }
        return KaZipOk;
    };
    if (archive.UnpackPieces(entry.index, collect) != KaZipOk)
        return std::nullopt;
    const auto name = KaXmlElementText(text, "Name");
    if (!name)
        return std::nullopt;
    return string2wstring(*name);
}

} // namespace

KaLeicaDistoBlk3dCmiUnzipper::KaLeicaDistoBlk3dCmiUnzipper(const std::wstring& cmiPath) : m_archivePath(cmiPath)
{
    UnzipCmiFile();
}

bool KaLeicaDistoBlk3dCmiUnzipper::UnzipCmiFile()
{
    if (m_archivePath.empty())
        return false;
    try {
        ExtractItems();
    } catch (const std::bad_alloc&) {
        KaApplicationLogger::Log(2, L"Das Archiv \"%ls\" konnte nicht ganz gelesen werden:%ls", m_archivePath.c_str(),
                                 CZipWrapper::ErrorMsg(KaZipNoAlloc).c_str());
    }
    return true;
}

void KaLeicaDistoBlk3dCmiUnzipper::ExtractItems()
{
    const std::wstring folder = KaGetPath(m_archivePath);
    const std::wstring baseName = KaGetFilenameNoExt(m_archivePath);

    KaZipArchiveReader archive;
    if (archive.Open(KaResolvePathNoCase(m_archivePath)) != KaZipOk)
        return;
    // The folders this walk makes, the deepest last, to be removed again with what it wrote when it is refused.
    std::vector<std::filesystem::path> made;
    std::error_code ec;
    for (const std::wstring& relative : {std::wstring(L"KASOPLANUM_10"), L"KASOPLANUM_10/" + baseName}) {
        const std::filesystem::path path = KaToNativePath(KaMakeFilename(folder, relative));
        if (!std::filesystem::exists(path, ec))
            made.push_back(path);
    }
    for (int index = 0; index < archive.Count(); ++index) {
        ZIPENTRY entry;
        archive.GetEntry(index, &entry);
        const std::ptrdiff_t stream = StringPos(entry.name, L"stream");
        if (StringContains(entry.name, L"00_InputVideo") && stream >= 0) {
            const std::wstring tail = entry.name.substr(static_cast<std::size_t>(stream));
            if (tail.size() < kMinStreamTail)
                continue;
            const std::wstring relative = L"KASOPLANUM_10/" + baseName + L"/" + tail;
            if (!StaysInside(relative))
                continue;
            const std::string path = KaToNativePath(KaMakeFilename(folder, relative));
            if (archive.UnpackToFile(index, path) == KaZipOk)
                m_extractedFiles.push_back(string2wstring(path));
            else if (archive.LimitPassed())
                return Refuse(made, archive.Limit());
        } else if (StringContains(entry.name, L"DistoFile.xml")) {
            m_foundDescription = true;
            if (const auto name = ReadDescriptionName(archive, entry))
                m_name = *name;
            else if (archive.LimitPassed())
                return Refuse(made, archive.Limit());
        }
    }
}

void KaLeicaDistoBlk3dCmiUnzipper::Refuse(const std::vector<std::filesystem::path>& made, std::uint64_t limit)
{
    std::error_code ec;
    for (const std::wstring& file : m_extractedFiles)
        std::filesystem::remove(KaToNativePath(file), ec);
    m_extractedFiles.clear();
    for (auto path = made.rbegin(); path != made.rend(); ++path)
        std::filesystem::remove(*path, ec);
    KaApplicationLogger::Log(2,
                             L"Das Archiv \"%ls\" wurde nicht entpackt: es ergäbe mehr als %llu MB oder mehr, als auf "
                             L"dem Datenträger frei ist.",
                             m_archivePath.c_str(), static_cast<unsigned long long>(limit >> 20));
}
