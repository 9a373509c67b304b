#include "vemotools/ReadCooOrGSIFile.h"

#include "core/points/KaPointLineProblem.h"
#include "core/points/KaPointList.h"
#include "core/textio/KaFiletype.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaPath.h"
#include "core/util/KaString.h"
#include "core/util/KaTextCodec.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

// 0 when the file can be opened for reading, else the system's reason; a folder opens but holds no lines.
int Unreadable(const std::wstring& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(KaResolvePathNoCase(path), ec))
        return EISDIR;
    errno = 0;
    std::FILE* file = KaOpenFileUtf8(wstring2string(path).c_str(), "r");
    if (!file)
        return errno ? errno : ENOENT;
    std::fclose(file);
    return 0;
}

void Tell(const std::wstring& file, const std::vector<KaPointLineProblem>& lines,
          std::vector<KaPointFileLine>* problems)
{
    if (!problems)
        return;
    for (const KaPointLineProblem& line : lines)
        problems->push_back({file, line});
}

} // namespace

bool ReadCooOrGSIFile(const std::wstring& path, KaPointList& list, std::vector<KaPointFileLine>* problems,
                      int* error)
{
    if (const int reason = Unreadable(path)) {
        if (error)
            *error = reason;
        return false;
    }
    std::wstring extension = KaGetExtension(path);
    StringToLower(&extension);
    std::vector<KaPointLineProblem> lines;
    if (extension == L".gsi") {
        list.ReadGsiFile(path, true, KaUnitMeter, lines);
        Tell(path, lines, problems);
        return true;
    }
    KaPointList points;
    points.ReadFileWhole(path, KaPointList::Table(kKaCooColumns), lines);
    Tell(path, lines, problems);
    std::wstring partner = path;
    KaChangeFileExtension(partner, GetKaExtension(KaFileCoo2));
    if (partner != path && Unreadable(partner) == 0) {
        KaPointList names;
        lines.clear();
        names.ReadFileWhole(partner, KaPointList::Table(kKaCoo2Columns), lines);
        Tell(partner, lines, problems);
        MergeCooCoo2(points, names);
    }
    // The points themselves go over: a copy would hold every point twice for a moment.
    points.MoveTo(&list);
    return true;
}
