#pragma once
// One thing a project load or save met that the user should hear about: what, in which file, and where.

#include <cstddef>
#include <string>

struct CVemoProjectProblem {
    enum Kind : int {
        CannotOpen,         // the project file cannot be read; nothing was loaded
        NotAProject,        // the file gave read errors and no record of a project; nothing was loaded
        ReadError,          // a record at line could not be read and was left out
        FileEndsEarly,      // the file ends inside a record (line: where it ends)
        UnknownRecord,      // a record with keyword detail at line is kept as it stands and saved again
        MissingFile,        // a point file is missing
        ShortLine,          // the point line at line is incomplete and was left out
        WithoutCoordinates, // count entries of a ".coo2" file have no point in its ".COO" file
        CannotWrite,        // a file could not be written; the previous files stay
        CannotKeepCopy,     // no copy of a file read incompletely could be kept; nothing was saved
        KeptCopy,           // the file read incompletely before saving is kept as detail
        PointFileUnreadable, // reading a point file failed part way; the points read before are kept
    };

    Kind kind = CannotOpen;
    std::wstring file;
    std::size_t line = 0;
    std::size_t count = 0;
    std::wstring detail;

    // The German message shown to the user.
    std::wstring Text() const;
};
