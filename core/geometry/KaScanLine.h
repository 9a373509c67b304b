#pragma once
// Converts a polygon into horizontal spans, one scan line after the other, by an edge table and an active
// edge table. The scan lines are the n + 1 lines y = lower + k·dy (k = 0 ... n); for every scan line that
// meets the polygon a derived class gets Callback_Line with the line's y and span limits, and does the
// filling. A scan line meets every edge whose y range holds it, a vertex between two edges of a monotone
// chain once, and no horizontal edge; parts of the polygon outside the range are clipped. Copies have
// tables of their own; the polygon is borrowed.

#include "core/KasoExport.h"
#include "core/geometry/EdgeTableEntry.h"

#include <cfloat>
#include <vector>

class KaPolygon;

class KASO_API KaScanLine {
public:
    // No polygon, no table.
    KaScanLine();
    // The polygon must outlive the table. n below 1 is taken as 1; dy = (upper - lower) / n. Builds the
    // edge table at once.
    KaScanLine(KaPolygon* polygon, int n, double lower, double upper);
    KaScanLine(const KaScanLine& other);
    KaScanLine& operator=(const KaScanLine& other);
    virtual ~KaScanLine();

    // Calls Callback_Line for the scan lines from the first with an edge up to n; false, without calls,
    // when the table holds no edge. The table is used up.
    virtual bool Process();
    // Called for each pair of active edges of a scan line (normal clipping), or once per scan line with the
    // polygon's x range. The base does nothing; the result is not used.
    virtual bool Callback_Line();

    // true: one call per pair of active edges; false: one call per scan line with the polygon's x range.
    void SetNormalClippingMode(bool normal) { m_normalClipping = normal; }
    // Empty table and active list, normal clipping, no x range.
    void init();

    // During Callback_Line: the scan line's index minus one, its y, and the span limits (the edges' x
    // widened by 0.5, or the polygon's x range).
    int GetCurrentIndex() const { return m_currentIndex; }
    double GetCurrentY() const { return m_currentY; }
    double GetSpanXMin() const { return m_spanXMin; }
    double GetSpanXMax() const { return m_spanXMax; }
    int GetScanLineCount() const { return m_n; }
    double GetDy() const { return m_dy; }
    double GetLower() const { return m_lower; }
    double GetUpper() const { return m_upper; }

    // Debug files in the temporary folder: the table into "EdgeTableEntriesLog_<k>.txt" (k counts from 0 in
    // the process) and the heading of "aetprnt.log"; the active list appended to "ActiveEdgeTableLog.txt".
    // A file that cannot be opened is skipped.
    void PrintEdgeTable() const;
    void PrintActiveEdgeTable() const;

protected:
    // Sets polygon and range without building the table; n below 0 is taken as 0.
    void SetRange(KaPolygon* polygon, int n, double lower, double upper, double dy);
    // One list per scan line 0 ... n with the edges that start there, each with its x there, its change of x
    // per scan line and its last scan line; false without polygon vertices.
    bool CreateEdgeTable();
    // Takes the entry: into the list of the scan line index (in x order) when 0 <= index <= n and index is
    // at most the entry's last index; otherwise it is deleted.
    void ToEdgeTable(EdgeTableEntry* entry, int index);
    // Of exactly three active entries one is dropped (the one ending at index 0 first).
    void FixActitveEdgeTable();

private:
    void FreeTables();
    void CopyTables(const KaScanLine& other);

    KaPolygon* m_polygon = nullptr;
    int m_n = 1;
    double m_dy = 0;
    double m_lower = 0;
    double m_upper = 0;
    // Heads of the lists of scan lines 0 ... n (n + 2 of them); owned.
    std::vector<EdgeTableEntry*> m_table;
    EdgeTableEntry* m_active = nullptr;
    bool m_normalClipping = true;
    double m_xMin = DBL_MAX;
    double m_xMax = -DBL_MAX;
    int m_currentIndex = 0;
    double m_currentY = 0;
    double m_spanXMin = 0;
    double m_spanXMax = 0;
};
