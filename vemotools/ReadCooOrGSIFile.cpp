#include "vemotools/ReadCooOrGSIFile.h"

#include "core/points/KaPointLineProblem.h"
#include "core/points/KaPointList.h"
#include "core/textio/KaFiletype.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaPath.h"
#include "core/util/KaString.h"
#include "core/util/KaTextCodec.h"

#include <cstdio>

namespace {

bool Readable(const std::wstring& path)
{
    std::FILE* file = KaOpenFileUtf8(wstring2string(path).c_str(), "r");
    if (!file)
        return false;
    std::fclose(file);
    return true;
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

bool ReadCooOrGSIFile(const std::wstring& path, KaPointList& list, std::vector<KaPointFileLine>* problems)
{
    if (!Readable(path))
        return false;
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
    if (partner != path && Readable(partner)) {
        KaPointList names;
        lines.clear();
        names.ReadFileWhole(partner, KaPointList::Table(kKaCoo2Columns), lines);
        Tell(partner, lines, problems);
        MergeCooCoo2(points, names);
    }
    points.CopyTo(&list);
    return true;
}
