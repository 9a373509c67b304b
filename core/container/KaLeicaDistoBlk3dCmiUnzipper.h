#pragma once
// Unpacks the video streams of a Leica DISTO BLK3D ".cmi" archive into a folder beside it and reads the
// name from its description item.

#include "core/KasoExport.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class KASO_API KaLeicaDistoBlk3dCmiUnzipper {
public:
    // Unpacks at once; the results are then in the getters.
    explicit KaLeicaDistoBlk3dCmiUnzipper(const std::wstring& cmiPath);

    const std::wstring& GetArchivePath() const { return m_archivePath; }
    // Full paths of the stream files written.
    const std::vector<std::wstring>& GetExtractedFiles() const { return m_extractedFiles; }
    bool HasFoundDescription() const { return m_foundDescription; }
    const std::wstring& GetName() const { return m_name; }

protected:
    // False for an empty path; true otherwise, also when the archive could not be read. Streams go to
    // "KASOPLANUM_10/<archive name>/" in the archive's folder; items whose names would lead out of that
    // folder are left out. Memory follows what the items really hold; running out of it ends the walk
    // with a log entry (level 2). An archive that would unpack to more than its limit (a hundred times its
    // own size, or more than the disk has free; see KaZipArchiveReader) is refused whole with a log entry
    // (level 2): what it wrote and the folders it made are removed.
    bool UnzipCmiFile();

private:
    void ExtractItems();
    // Removes the files written and the folders made (made, the deepest last) and tells the limit passed.
    void Refuse(const std::vector<std::filesystem::path>& made, std::uint64_t limit);

    std::wstring m_archivePath;
    std::vector<std::wstring> m_extractedFiles;
    bool m_foundDescription = false;
    std::wstring m_name;
};
