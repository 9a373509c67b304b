#include "app/project/CVemoProjectPaths.h"

#include "core/textio/KaFiletype.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaPath.h"
#include "core/util/KaTextCodec.h"

namespace {

std::wstring Found(const std::wstring& path)
{
    return string2wstring(KaResolvePathNoCase(path));
}

} // namespace

CVemoProjectPaths CVemoProjectPaths::ForProject(const std::wstring& projectPath)
{
    std::wstring coo = projectPath;
    KaChangeFileExtension(coo, L"COO");
    CVemoProjectPaths paths = ForPoints(coo);
    paths.project = projectPath;
    return paths;
}

CVemoProjectPaths CVemoProjectPaths::ForPoints(const std::wstring& cooPath)
{
    CVemoProjectPaths paths;
    paths.coo = Found(cooPath);
    std::wstring coo2 = paths.coo;
    KaChangeFileExtension(coo2, GetKaExtension(KaFileCoo2));
    paths.coo2 = Found(coo2);
    return paths;
}
