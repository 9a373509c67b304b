/*
 * Derives the names of a project's point files from one path by exchanging the extension, and
 * compares two such sets for a common file. The For functions only spell names and leave the disk
 * alone; the Found functions pass those names through a lookup that ignores letter case.
 * ForProject builds on ForPoints, and FoundForProject on ForProject.
 */
#include "app/project/CVemoProjectPaths.h"

#include "core/textio/KaFiletype.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaPath.h"
#include "core/util/KaTextCodec.h"

#include <filesystem>
#include <system_error>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace cvemo_project_paths {
namespace {

std::wstring Found(const std::wstring& path)
{
    return string2wstring(KaResolvePathNoCase(path));
}

bool SameFile(const std::wstring& a, const std::wstring& b)
{
    // An unused member is empty, and two empty paths would otherwise compare equal and report a
    // shared file.
    if (a.empty() || b.empty())
        return false;
    namespace fs = std::filesystem;
    const fs::path first = fs::path(KaToNativePath(a)).lexically_normal();
    const fs::path second = fs::path(KaToNativePath(b)).lexically_normal();
    std::error_code ec;
    // The comparison of spellings also works for files not yet written: "a/./p.COO" equals
    // "a/p.COO". Only differing spellings need equivalent, which recognises links but needs
    // existing files; with ec it returns false instead of throwing.
    return first == second || fs::equivalent(first, second, ec);
}

} // namespace
} // namespace cvemo_project_paths

CVemoProjectPaths CVemoProjectPaths::ForProject(const std::wstring& projectPath)
{
    // The extension is changed in place, so a copy is needed: "plan.vpx" becomes "plan.COO", and
    // projectPath stays intact for the project member.
    std::wstring coo = projectPath;
    KaChangeFileExtension(coo, L"COO");
    CVemoProjectPaths paths = ForPoints(coo);
    paths.project = projectPath;
    return paths;
}

CVemoProjectPaths CVemoProjectPaths::ForPoints(const std::wstring& cooPath)
{
    CVemoProjectPaths paths;
    paths.coo = cooPath;
    paths.coo2 = cooPath;
    KaChangeFileExtension(paths.coo2, GetKaExtension(KaFileCoo2));
    return paths;
}

CVemoProjectPaths CVemoProjectPaths::FoundForProject(const std::wstring& projectPath)
{
    CVemoProjectPaths paths = ForProject(projectPath);
    // Only the point files are looked up; the project keeps the spelling it was given.
    paths.coo = cvemo_project_paths::Found(paths.coo);
    paths.coo2 = cvemo_project_paths::Found(paths.coo2);
    return paths;
}

CVemoProjectPaths CVemoProjectPaths::FoundForPoints(const std::wstring& cooPath)
{
    CVemoProjectPaths paths;
    paths.coo = cvemo_project_paths::Found(cooPath);
    // The partner of the file found, as a Windows program names it beside that file.
    std::wstring coo2 = paths.coo;
    KaChangeFileExtension(coo2, GetKaExtension(KaFileCoo2));
    paths.coo2 = cvemo_project_paths::Found(coo2);
    return paths;
}

bool CVemoProjectPaths::SharesAFileWith(const CVemoProjectPaths& other) const
{
    // All nine pairs are compared, because a file may play a different part in the other set.
    for (const std::wstring* mine : {&project, &coo, &coo2})
        for (const std::wstring* theirs : {&other.project, &other.coo, &other.coo2})
            if (cvemo_project_paths::SameFile(*mine, *theirs))
                return true;
    return false;
}
