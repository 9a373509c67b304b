#pragma once
// Where the files of a project are: the project file "*.vpx", its point file with the extension "COO"
// and the ".coo2" partner of that. A point file that exists under a name differing only in letter case
// (a project made on Windows) is taken under that name, for reading and writing alike.

#include <string>

struct CVemoProjectPaths {
    // Empty when only point files are meant.
    std::wstring project;
    std::wstring coo;
    std::wstring coo2;

    static CVemoProjectPaths ForProject(const std::wstring& projectPath);
    static CVemoProjectPaths ForPoints(const std::wstring& cooPath);

    // True when one of these files is one of other's, however either path spells it (separators, "." and
    // "..", links, another letter case of an existing file).
    bool SharesAFileWith(const CVemoProjectPaths& other) const;
};
