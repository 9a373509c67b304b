#pragma once
// Where the files of a project are: the project file "*.vpx", its point file with the extension "COO"
// and the ".coo2" partner of that. For writing, the names are taken as they are spelt; for reading, a file
// that exists under a name differing only in letter case (a project made on Windows) is found under that
// name, so that a save never picks another project's file by a look-alike name.

#include <string>

struct CVemoProjectPaths {
    // Empty when only point files are meant.
    std::wstring project;
    std::wstring coo;
    std::wstring coo2;

    // The names a save writes.
    static CVemoProjectPaths ForProject(const std::wstring& projectPath);
    static CVemoProjectPaths ForPoints(const std::wstring& cooPath);
    // The files a load reads: each point file under the name in any letter case that exists.
    static CVemoProjectPaths FoundForProject(const std::wstring& projectPath);
    static CVemoProjectPaths FoundForPoints(const std::wstring& cooPath);

    // True when one of these files is one of other's, however either path spells it (separators, "." and
    // "..", links).
    bool SharesAFileWith(const CVemoProjectPaths& other) const;
};
