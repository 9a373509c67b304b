#pragma once
// Where the main program's socket lives: in a folder that only the user may enter,
// $XDG_RUNTIME_DIR/kavemo, or kavemo-<user id> in the temporary folder when XDG_RUNTIME_DIR is not an
// absolute path.

#include "vemotools/VemoToolsExport.h"

#include <string>

class VEMOTOOLS_API KaIpcSocketPath {
public:
    static std::string Folder();
    // Folder() + "/ipc.sock".
    static std::string Default();

    // Makes the folder (mode 0700) when it is missing, and takes group and others' rights off a folder of
    // this user. False, changing nothing, when the path is no folder (a link to one included) or belongs to
    // another user.
    static bool PrepareFolder(const std::string& folder);
    // The folder is this user's own and only this user may enter it.
    static bool IsPrivateFolder(const std::string& folder);
    // The folder part of a socket path.
    static std::string FolderOf(const std::string& socketPath);
};
