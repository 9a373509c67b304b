#pragma once
// The point file that other programs hand over with "WM_VEMOONLINE_SENDPOINTFILE": "SendtoLeica.txt" in a
// folder of the user's own, one point a line as name, x, y and z, separated by blanks, commas, semicolons or
// tabs. Only a regular file that belongs to the user is read, never one behind a symbolic link.

#include "core/points/KaPoint.h"
#include "core/points/KaPointLineProblem.h"

#include <string>
#include <vector>

class KaPointList;

struct KaPointTextRow {
    std::wstring name;
    double x = 0; // metres
    double y = 0;
    double z = 0;
    std::size_t line = 0; // 1 for the file's first line
};

// $XDG_RUNTIME_DIR/SendtoLeica.txt, else the file of that name in the temporary folder.
std::string SendToLeicaPath();

// Clears rows and reads the file's lines whole: a line of at least four pieces gives a row (the name from the
// ANSI code page, the coordinates read as atof does, whatever the locale; pieces after the fourth are
// ignored); shorter lines are skipped. False, and no rows, when the file is missing, cannot be read, is no
// regular file, is a symbolic link or belongs to another user.
bool ReadPointTextFile(const std::string& path, std::vector<KaPointTextRow>& rows);

// The points of the rows: the id is the number the name starts with, control flags X, Y and Z. A name that is
// no positive number gets a free id above every id of the project and of the rows. A row whose name is a
// number that no 32-bit id holds ("99999999999", "1e30") gives no point and goes to refused, when given.
std::vector<KaPoint> MakeSendToLeicaPoints(const std::vector<KaPointTextRow>& rows, const KaPointList& projectPoints,
                                           std::vector<KaPointLineProblem>* refused = nullptr);
