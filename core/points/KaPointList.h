#pragma once
// Owning, notifying list of points with searches, statistics, its coordinate files and its binary record.

#include "core/KasoExport.h"
#include "core/objects/TKaListHeader.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointLineProblem.h"
#include "core/points/KaPointRWMask.h"
#include "core/points/TKaFormatTable.h"

#include <cstdio>
#include <iosfwd>
#include <string>
#include <vector>

class CZipWrapper;
class KaBoundingBox3d;
class KaReaderObject;

// The column table is the one the list's text forms use.
class KASO_API KaPointList : public TKaListHeader<KaPoint>, public TKaFormatTable<eKaPointRWMask> {
public:
    using Table = TKaFormatTable<eKaPointRWMask>;

    KaPointList();
    explicit KaPointList(const Table& table);
    // Reads the coordinate file with the table (see ReadFile).
    KaPointList(const std::wstring& fileName, const Table& table);
    // Copies of the points and the column codes.
    KaPointList(const KaPointList& other);
    // Replaces the points by copies of the other list's (one change event), then copies the column codes.
    KaPointList& operator=(const KaPointList& other);
    ~KaPointList() override;

    using TKaListHeader<KaPoint>::Find;
    // The first point with id and, unless photo is 0, that photo number. From start (inclusive) to the
    // end, then from start back to the first point; from the first point without start.
    KaPoint* Find(unsigned int id, unsigned int photo, KaPoint* start) const;
    // The first point whose name equals name exactly.
    KaPoint* Find(const std::wstring& name) const;
    // For a list sorted by ascending id: gives up at the first point with a larger id.
    KaPoint* FindInSortedList(unsigned int id) const;
    // The point nearest to point (the earliest on ties) and its distance; null and 0 for an empty list.
    KaPoint* FindNearest(const KaPoint& point, double* distance) const;

    // The number of points, and of those whose flag word has bit 1 or bit 4.
    void GetStat(unsigned int& count, unsigned int& used) const;
    bool HasControlPoints() const;
    // Resets box, then extends it by every point (all) or by the points whose flag word has bit 1 or bit 4.
    void CalcBoundingBox(KaBoundingBox3d& box, bool all) const;
    // Clears every point's control flags; one change event.
    void RemoveControlInformation();

    // The list's column table; setting copies the codes only.
    const Table& GetMask() const { return *this; }
    const Table& SetMask(const Table& table);

    // Each point's line with the list's columns, the lines separated by Kaendl; no heading and nothing
    // after the last point.
    std::ostream& Write(std::ostream& os) const;
    // Writes the list as a coordinate file: into a new file beside the target, which then replaces the
    // target, so that a failure leaves the old file as it was. 1 on success, 0 when the file could not be
    // created or written, and for a null name.
    int WriteFile(const std::wstring& fileName) const;
    // SetMask, then WriteFile.
    int WriteFile(const std::wstring& fileName, const Table& table);
    int WriteFile(const wchar_t* fileName) const;

    // Sets the list's column codes to the table's and appends the points of the coordinate file's lines.
    // Lines may end in a line feed or a carriage return and a line feed and are read whole. A line gives a
    // point when a field was taken and its id is not 0 or the id column held the number 0, unless the id is
    // a number that no 32-bit id holds (negative, beyond 4294967295, "1e30": never wrapped into another id),
    // a number column holds anything but a finite number or the line holds control characters other than
    // tabs (a binary line): such a line gives none. A line whose first field begins with '#' is a comment. A
    // file whose name differs only in letter case is found too.
    // Returns the number of points appended; 0, and the list unchanged, when the file cannot be opened or
    // the name is null; -1 when reading failed part way (the points of the lines read before stay).
    int ReadFile(const std::wstring& fileName, const Table& table);
    int ReadFile(const wchar_t* fileName, const Table& table);
    // As ReadFile; every line that is neither blank nor a comment and gives no point goes to problems, in
    // file order.
    int ReadFile(const std::wstring& fileName, const Table& table, std::vector<KaPointLineProblem>& problems);
    // As that, and a line gives no point either when it holds fewer fields than the table has columns (a
    // file cut short, a damaged line, a 2D file) or decimal commas among blanks, tabs or semicolons
    // ("7 0 1,5 2,5 3,5"), which would shift the columns. A file whose every numbered line holds a number, x
    // and y only is told once as a file of 2D points.
    int ReadFileWhole(const std::wstring& fileName, const Table& table, std::vector<KaPointLineProblem>& problems);

    // Appends a point for every line of the GSI file that holds a coordinate word (81, 82 or 83): the
    // point number of word 11 as id, its name, and x, y, z from the words 81, 82, 83 in unit (0 for a
    // missing word). With setControlFlags the coordinates whose words are present are marked as fixed.
    // A line whose point number does not fit a 32-bit id, or one of whose coordinate words holds no number,
    // gives no point. Lines may end in a line feed or a carriage return and a line feed and be of any
    // length. A file whose name differs only in letter case is found too. Returns the number of points
    // appended; 0 when the file cannot be opened or is null.
    int ReadGsiFile(const std::wstring& fileName, bool setControlFlags, eKaUnit unit);
    // As that; each line with coordinates that gives no point goes to problems.
    int ReadGsiFile(const std::wstring& fileName, bool setControlFlags, eKaUnit unit,
                    std::vector<KaPointLineProblem>& problems);
    int ReadGsiFile(std::FILE* file, bool setControlFlags, eKaUnit unit,
                    std::vector<KaPointLineProblem>* problems = nullptr);

    // Block of points in the block text form, one after the other up to the closing brace, which is the
    // current token when it returns 1. A token that no column takes there throws the parser status on.
    int Read(KaReaderObject* reader);

    // Binary record: the number of points (64-bit), then their records. Reading appends the points
    // (one change event); it reads no more points than the bytes left can hold, and is false when the
    // record held fewer points than it announced.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

    void DbgPrintf(const char* title) const;
    void DbgPrintfId(const char* title) const;

protected:
    // Lines that give no point go to problems unless it is null; without wholeLines a line that holds fewer
    // fields than columns or decimal commas gives its point all the same.
    int ReadFile(std::FILE* file, const Table& table, std::vector<KaPointLineProblem>* problems = nullptr,
                 bool wholeLines = false);
};

// Appends to common a copy of every point of a whose id occurs in b, in a's order; returns their number.
KASO_API int FindCommonKaPointById(const KaPointList& a, const KaPointList& b, KaPointList* common);

// Joins the points of a ".coo2" file into those of its ".coo" file: each point of coo2 whose id is in coo
// gives its name, flag word, dx, dy, dz, r1, r2, r3, vx, vy, vz, image count and colour to a coo point with
// that id; coordinates, control flags, photo and camera numbers stay. Points sharing an id pair up in file
// order (the n-th of coo2 with the n-th of coo); one for which coo has no n-th goes to the first. Returns
// the number of points joined.
KASO_API int MergeCooCoo2(KaPointList& coo, KaPointList& coo2);
