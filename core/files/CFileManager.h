#pragma once
// File-system operations for programs that browse folders: listing, sorting, creating and deleting folders,
// and path and size texts for people. Paths are wide text with "/" or "\" as separators; "/" is written.
// Error results are errno values, 0 for success. Symbolic links to folders are listed but never entered,
// and deleting removes such a link, never what it points to.

#include "core/KasoExport.h"
#include "core/files/CFileNode.h"

#include <string>
#include <vector>

class KASO_API CFileManager {
public:
    // Appends the entries of folder whose names do not start with "." to out: every folder (with its full
    // path) and, unless recursive listing continues into it, stops there; every file whose extension (the
    // text after its last ".", the whole name when it has none) equals extension exactly, or every file when
    // extension is empty, with its full path or bare name. Recursive listing enters subfolders but not
    // links to folders. When totalSize is given, the low 32 bits of every appended node's size are added to
    // it. A folder that cannot be read appends nothing and gives 0; a failure while reading gives its error.
    static int FindFiles(std::vector<CFileNode>& out, bool fullPath, const std::wstring& folder,
                         const std::wstring& extension, unsigned* totalSize, bool recursive);

    // Stable sort by CFileNode::operator<.
    static void Sort(std::vector<CFileNode>& nodes);

    // Creates the folder named by every prefix of path that ends in a separator (the text after the last
    // separator is a file name); prefixes that exist or cannot be made are passed over. Returns how many
    // folders were created.
    static int CreateFolders(const std::wstring& path);

    // Deletes the files of folder, its subfolders too when recursive, then the folder itself, unless a
    // subfolder was kept (not recursive). Entries whose names start with "." are kept, so their folder stays
    // and the error of removing it is returned. A path that is a link to a folder loses the link only; a
    // path that is a file is left alone and gives 0.
    static int DeleteFolder(const std::wstring& folder, bool recursive);

    // True for "/", "\", "C:", "C:\" and any path of at most one element; false for an empty path, a path
    // below a root and a network share.
    static bool isRoot(const std::wstring& path);

    // True when a probe file "isWritable.txt" can be created in folder; the probe is deleted again. A file
    // of that name that already exists is left alone and the probe made under a unique name beside it.
    static bool isWriteAble(const std::wstring& folder);

    // path without its last element (runs of separators count as one; a trailing separator leaves an
    // empty last element), joined by "/". A path of one element is returned unchanged; what is left of a
    // path below "/" is at least "/".
    static std::wstring oneFolderUp(const std::wstring& path);

    // "1024 Byte", "1,025 Byte (1.00 KB)", then MB and GB with two decimals of the larger unit; the
    // decimals follow the thread's locale.
    static std::wstring GetAsNiceString(unsigned bytes);

    // Does nothing.
    static void DBGprintf(std::vector<CFileNode>& nodes);
};
