#pragma once
// One thing a project load or save met that the user should hear about: what, in which file, and where. Its
// sentence is the program's (its string table).

#include "core/points/KaPointLineProblem.h"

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
        PointLine,          // a line of a point file gave no point (see pointLine)
        MoreLines,          // count more lines of the point file gave no point
        WithoutCoordinates, // count entries of a ".coo2" file have no point in its ".COO" file
        CannotWrite,        // a file could not be written (see writeStep); the previous files stay
        CannotKeepCopy,     // no copy of a file read incompletely could be kept; nothing was saved
        KeptCopy,           // the file read incompletely before saving is kept as detail
        PointFileUnreadable, // reading a point file failed part way; the points read before are kept
        PartnerFromOtherSave, // the ".coo2" file was saved at another time than its ".COO" file (detail)
                              // and was not joined
        OtherSave,          // the file was saved at another time than detail, or was cut short
        SetPartlyReplaced,  // a save failed after it had replaced the file: the files now differ in age
        EmptyFile,          // the project file holds nothing (no bytes, or blanks only); nothing was loaded
        NotConfirmed,       // the file was written and replaced its target, but the system did not confirm
                            // that it lasts (the folder could not be synced); the save went on with the rest
    };
    static constexpr Kind kLastKind = NotConfirmed;

    Kind kind = CannotOpen;
    std::wstring file;
    std::size_t line = 0;
    std::size_t count = 0;
    std::wstring detail;
    KaPointLineProblem pointLine;
    // CannotWrite and NotConfirmed: the step of the write that failed (a kaplat::AsideFile::Step), -1 when
    // none is known, and the system's error number (errno).
    int writeStep = -1;
    int systemError = 0;
};
