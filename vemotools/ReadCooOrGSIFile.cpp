#include "vemotools/ReadCooOrGSIFile.h"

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

} // namespace

bool ReadCooOrGSIFile(const std::wstring& path, KaPointList& list)
{
    if (!Readable(path))
        return false;
    std::wstring extension = KaGetExtension(path);
    StringToLower(&extension);
    if (extension == L".gsi") {
        list.ReadGsiFile(path, true, KaUnitMeter);
        return true;
    }
    KaPointList points;
    points.ReadFile(path, KaPointList::Table(kKaCooColumns));
    std::wstring partner = path;
    KaChangeFileExtension(partner, GetKaExtension(KaFileCoo2));
    if (partner != path && Readable(partner)) {
        KaPointList names;
        names.ReadFile(partner, KaPointList::Table(kKaCoo2Columns));
        MergeCooCoo2(points, names);
    }
    points.CopyTo(&list);
    return true;
}
