#pragma once
// A plane rectification defined by image lines: lines between image points of the rectification's
// measured points, and parallel or perpendicular constraints between lines. The point list is borrowed
// from the owning rectification, which binds it again after every copy.

#include "core/KasoExport.h"
#include "core/photo/rectify/KaKaspDefLineConstraintList.h"
#include "core/photo/rectify/KaKaspDefLineList.h"

#include <cstdint>
#include <iosfwd>

class CZipWrapper;
class KaLine3d;
class KaPoint;
class KaPointList;
class KaReaderObject;

class KASO_API KaKaspParallelDef {
public:
    using ConstraintType = KaKaspDefLineConstraint::ConstraintType;

    explicit KaKaspParallelDef(KaPointList* points = nullptr);
    // The same point list and copies of the lines and constraints.
    KaKaspParallelDef(const KaKaspParallelDef& other);
    KaKaspParallelDef& operator=(const KaKaspParallelDef& other);
    virtual ~KaKaspParallelDef();

    void SetPointList(KaPointList* points) { m_points = points; }
    const KaPointList* GetPointList() const { return m_points; }
    KaKaspDefLineList& GetLines() { return m_lines; }
    const KaKaspDefLineList& GetLines() const { return m_lines; }
    KaKaspDefLineConstraintList& GetConstraints() { return m_constraints; }
    const KaKaspDefLineConstraintList& GetConstraints() const { return m_constraints; }

    // Deletes every line and constraint.
    void Clear();
    // At least one line.
    bool HasData() const { return !m_lines.IsEmpty(); }

    // There is a point list, a and b differ, both are ids of its points, and no line joins them yet.
    bool IsDefLineValid(std::uint32_t a, std::uint32_t b) const;
    // Appends the line (a, b) with the line list's next free id when IsDefLineValid; else null.
    KaKaspDefLine* MakeDefLine(std::uint32_t a, std::uint32_t b);
    // The line from the second-to-last to the last point of the point list; null without a point list,
    // with fewer than two points, or when a line joins them already.
    KaKaspDefLine* MakeDefLineFromLastTwoBikos();
    // Some line has both ids (or, with both false, either of them).
    bool HasDefLineFromBikos(std::uint32_t a, std::uint32_t b, bool both) const;
    // Some line has either of the ids of the last two points.
    bool HasDefLineWithLastBikos() const;
    bool HasXAxisDef() const;

    // Some constraint has both line ids (or either) and IsConstraint(t).
    bool HasConstraintDef(std::uint32_t a, std::uint32_t b, bool both, ConstraintType t) const;
    // HasConstraintDef with either of the ids of the last line and its predecessor.
    bool HasConstraintDefFromLastTwoLines(ConstraintType t) const;
    // a and b differ, both are lines, and no constraint of type t (any type for None) joins them yet.
    bool IsConstraintDefValid(std::uint32_t a, std::uint32_t b, ConstraintType t) const;
    // Appends the constraint (a, b, t, value 0) with the constraint list's next free id when valid; else null.
    KaKaspDefLineConstraint* MakeConstraintDef(std::uint32_t a, std::uint32_t b, ConstraintType t);
    // The constraint between the second-to-last and the last line; null with fewer than two lines or when
    // a constraint of type t joins them already.
    KaKaspDefLineConstraint* MakeConstraintDefFromLastTwoDefLines(ConstraintType t);
    // When the last two constraints are both parallel: each line of the earlier one is made perpendicular
    // to each line of the later one. False with fewer than two constraints or when they are not parallel.
    bool MakeLastTwoParallelConstraintsPerpendicular();
    // With a point list: deletes the lines of which a point is missing, then the constraints of which a
    // line is missing.
    void CheckAndRepair();

    // Copies of the line's two image points; false for a null line, without a point list or when a point
    // is missing.
    bool GetLine(KaPoint& a, KaPoint& b, const KaKaspDefLine* line) const;
    // The line from the first to the second point; false as above and when the two points coincide.
    bool GetLine(KaLine3d& line3d, const KaKaspDefLine* line) const;
    // a, b = the middles of the constraint's first and second line; false when anything is missing.
    bool GetConstraintLine(KaPoint& a, KaPoint& b, const KaKaspDefLineConstraint* constraint) const;

    // The block of "DEFLINE" and "CONSTRAINT" entries, appended; the parser status is thrown on.
    int Read(KaReaderObject* reader);
    // Every line, then every constraint, one entry a line.
    std::ostream& Write(std::ostream& os) const;
    // Binary record: the line list's, then the constraint list's. Reading appends to both.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

private:
    const KaPoint* FindPoint(std::uint32_t id) const;
    const KaKaspDefLine* FindLine(std::uint32_t id) const;

    KaPointList* m_points;
    KaKaspDefLineList m_lines;
    KaKaspDefLineConstraintList m_constraints;
};
