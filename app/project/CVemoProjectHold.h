#pragma once
// Which project files running programs hold: the program that has a project open holds a lock file beside
// it (".<name>.lock", holding "user@host"), so that another running program, of another user or on another
// computer sharing the folder, can tell before it writes over the file. A program that ends, or is killed,
// holds nothing any more. User-interface thread only.

#include "app/project/KaLockFile.h"

#include <memory>
#include <string>

class CVemoProjectHold {
public:
    CVemoProjectHold();
    ~CVemoProjectHold();
    CVemoProjectHold(const CVemoProjectHold&) = delete;
    CVemoProjectHold& operator=(const CVemoProjectHold&) = delete;

    // Holds the project file at path in place of the one held before. False when another running program
    // holds it (this one then holds nothing); true also when the folder takes no lock file (nobody can tell).
    bool Hold(const std::wstring& path);
    void Release();
    // The project file held, empty when none.
    const std::wstring& HeldPath() const { return m_path; }

    // Another running program holds the project file at path (this one's own hold does not count); who, in
    // holder ("user@host"; empty when it has not said).
    bool IsHeldElsewhere(const std::wstring& path, std::wstring& holder) const;

    // The lock file of the project file at path.
    static std::string LockPath(const std::wstring& path);

private:
    std::wstring m_path;
    std::unique_ptr<KaLockFile> m_lock;
};
