#pragma once
// Where the main program's socket lives: in a folder that only the user may enter, $XDG_RUNTIME_DIR/kavemo, or
// kavemo-<user id> in the temporary folder when XDG_RUNTIME_DIR is not an absolute path. A folder of that name
// that belongs to another user or is open to others is not used: the next of the names "<name>-2" ... "<name>-16"
// that is free or this user's private folder is, so that both programs find the same one.

#include "vemotools/VemoToolsExport.h"

#include <string>

class VEMOTOOLS_API KaIpcSocketPath {
public:
    // The first of the names, the one used unless it is taken.
    static std::string FirstName();
    // The first of the names that is missing or this user's private folder; empty when every one is taken.
    static std::string Folder();
    // Folder() + "/ipc.sock"; empty when there is no folder.
    static std::string Default();
    // The first of the names that is, or is made now, this user's private folder; empty when every one is taken.
    static std::string MakeFolder();

    // Makes the folder (mode 0700) when it is missing; true when it is this user's private folder. False,
    // changing nothing, when the path is no folder (a link to one included), belongs to another user or is
    // open to others (what others put there cannot be trusted).
    static bool PrepareFolder(const std::string& folder);
    // The folder is this user's own and only this user may enter it.
    static bool IsPrivateFolder(const std::string& folder);
    // The folder part of a socket path.
    static std::string FolderOf(const std::string& socketPath);
};
