/*
 * Keeps the line definition of a plane rectification: lines that name two points by id, and
 * constraints that name two lines by id. The Make methods check for duplicates through the Has
 * methods before they append, and CheckAndRepair removes entries whose ids no longer resolve.
 * GetLine and GetConstraintLine turn the ids back into coordinates at the time of the call. Both
 * record forms put lines before constraints and leave out the points, which have to come from the
 * attached point list.
 */
#include "core/photo/rectify/KaKaspParallelDef.h"

#include "core/container/CZipWrapper.h"
#include "core/geometry/KaLine3d.h"
#include "core/points/KaPointList.h"
#include "core/textio/KaRecordKeywords.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaWriter.h"

#include <ostream>

KaKaspParallelDef::KaKaspParallelDef(KaPointList* points)
    : m_points(points)
{
}

// The copy refers to the same point list as the original, so a change to those points shows in
// both definitions.
KaKaspParallelDef::KaKaspParallelDef(const KaKaspParallelDef& other)
    : m_points(other.m_points)
    , m_lines(other.m_lines)
    , m_constraints(other.m_constraints)
{
}

KaKaspParallelDef& KaKaspParallelDef::operator=(const KaKaspParallelDef& other)
{
    if (this == &other)
        return *this;
    m_points = other.m_points;
    m_lines = other.m_lines;
    m_constraints = other.m_constraints;
    return *this;
}

KaKaspParallelDef::~KaKaspParallelDef() = default;

// The point list stays attached and untouched, so new lines can be made right afterwards.
void KaKaspParallelDef::Clear()
{
    m_lines.Destroy();
    m_constraints.Destroy();
}

const KaPoint* KaKaspParallelDef::FindPoint(std::uint32_t id) const { return m_points ? m_points->Find(id) : nullptr; }

const KaKaspDefLine* KaKaspParallelDef::FindLine(std::uint32_t id) const { return m_lines.Find(id); }

// Lines have no direction here: once a line joins points 3 and 5, both (3, 5) and (5, 3) are
// refused. A line from a point to itself is refused too.
bool KaKaspParallelDef::IsDefLineValid(std::uint32_t a, std::uint32_t b) const
{
    return m_points && a != b && FindPoint(a) && FindPoint(b) && !HasDefLineFromBikos(a, b, true);
}

KaKaspDefLine* KaKaspParallelDef::MakeDefLine(std::uint32_t a, std::uint32_t b)
{
    if (!IsDefLineValid(a, b))
        return nullptr;
    return m_lines.Add(new KaKaspDefLine(m_lines.GetFreeId(0), a, b));
}

KaKaspDefLine* KaKaspParallelDef::MakeDefLineFromLastTwoBikos()
{
    // At least two points are needed for the last one to have a predecessor. "Last two" means the
    // order in the list, not the highest ids.
    if (!m_points || !m_points->CountMoreThan(1))
        return nullptr;
    const KaPoint* last = m_points->Last();
    const KaPoint* before = last->PreviousConst();
    // Both ids were just taken from the list, so only the duplicate check of IsDefLineValid is
    // needed.
    if (HasDefLineFromBikos(before->GetId(), last->GetId(), true))
        return nullptr;
    return m_lines.Add(new KaKaspDefLine(m_lines.GetFreeId(0), before->GetId(), last->GetId()));
}

// With both set, a line must join exactly a and b; otherwise one shared point is enough. Given a
// line (3, 5), the query (5, 9) is true without both and false with it.
bool KaKaspParallelDef::HasDefLineFromBikos(std::uint32_t a, std::uint32_t b, bool both) const
{
    for (const KaKaspDefLine* line = m_lines.First(); line; line = line->NextConst()) {
        if (both ? line->HasBothId(a, b) : line->HasEitherId(a, b))
            return true;
    }
    return false;
}

bool KaKaspParallelDef::HasDefLineWithLastBikos() const
{
    if (!m_points || !m_points->CountMoreThan(1))
        return false;
    // Asks whether either of the last two points is used by a line, a wider test than the one in
    // MakeDefLineFromLastTwoBikos, which looks for a line joining the two.
    const KaPoint* last = m_points->Last();
    return HasDefLineFromBikos(last->PreviousConst()->GetId(), last->GetId(), false);
}

bool KaKaspParallelDef::HasXAxisDef() const
{
    for (const KaKaspDefLine* line = m_lines.First(); line; line = line->NextConst()) {
        if (line->xAxis != 0)
            return true;
    }
    return false;
}

// Pair and type must match on the same constraint; None as t accepts every type.
bool KaKaspParallelDef::HasConstraintDef(std::uint32_t a, std::uint32_t b, bool both, ConstraintType t) const
{
    for (const KaKaspDefLineConstraint* c = m_constraints.First(); c; c = c->NextConst()) {
        if ((both ? c->HasBothId(a, b) : c->HasEitherId(a, b)) && c->IsConstraint(t))
            return true;
    }
    return false;
}

bool KaKaspParallelDef::HasConstraintDefFromLastTwoLines(ConstraintType t) const
{
    if (!m_lines.CountMoreThan(1))
        return false;
    const KaKaspDefLine* last = m_lines.Last();
    // One of the last two lines in a constraint is enough here, whereas
    // MakeConstraintDefFromLastTwoDefLines looks for a constraint between the two.
    return HasConstraintDef(last->PreviousConst()->GetId(), last->GetId(), false, t);
}

// Duplicates are judged by type, so a pair with a parallel constraint can still get a
// perpendicular one. With None as t, an existing constraint of whatever type rules the pair out.
bool KaKaspParallelDef::IsConstraintDefValid(std::uint32_t a, std::uint32_t b, ConstraintType t) const
{
    return a != b && FindLine(a) && FindLine(b) && !HasConstraintDef(a, b, true, t);
}

KaKaspDefLineConstraint* KaKaspParallelDef::MakeConstraintDef(std::uint32_t a, std::uint32_t b, ConstraintType t)
{
    if (!IsConstraintDefValid(a, b, t))
        return nullptr;
    return m_constraints.Add(new KaKaspDefLineConstraint(m_constraints.GetFreeId(0), a, b, t));
}

KaKaspDefLineConstraint* KaKaspParallelDef::MakeConstraintDefFromLastTwoDefLines(ConstraintType t)
{
    if (!m_lines.CountMoreThan(1))
        return nullptr;
    const std::uint32_t last = m_lines.Last()->GetId();
    const std::uint32_t before = m_lines.Last()->PreviousConst()->GetId();
    if (HasConstraintDef(before, last, true, t))
        return nullptr;
    return m_constraints.Add(new KaKaspDefLineConstraint(m_constraints.GetFreeId(0), before, last, t));
}

bool KaKaspParallelDef::MakeLastTwoParallelConstraintsPerpendicular()
{
    if (!m_constraints.CountMoreThan(1))
        return false;
    // Both constraints are fetched before the loop, because MakeConstraintDef appends to the same
    // list and so changes which one is last.
    const KaKaspDefLineConstraint* p = m_constraints.Last();
    const KaKaspDefLineConstraint* q = p->PreviousConst();
    if (!p->IsParallel() || !q->IsParallel())
        return false;
    const std::uint32_t qLines[] = {q->firstLine, q->secondLine};
    const std::uint32_t pLines[] = {p->firstLine, p->secondLine};
    // Pairs each line of q with each line of p: (1, 2) and (3, 4) give 1-3, 1-4, 2-3 and 2-4. A
    // pair that MakeConstraintDef refuses is passed over, and the result is still true.
    for (std::uint32_t a : qLines) {
        for (std::uint32_t b : pLines)
            MakeConstraintDef(a, b, KaKaspDefLineConstraint::Perpendicular);
    }
    return true;
}

void KaKaspParallelDef::CheckAndRepair()
{
    // Without a point list FindPoint finds nothing, so going on would delete every line.
    if (!m_points)
        return;
    // Lines go first, because removing one can leave a constraint without its line. If point 5 is
    // gone, line (3, 5) is dropped here and the second loop then drops the constraints naming that
    // line.
    for (KaKaspDefLine* line = m_lines.First(); line;) {
        // The successor is fetched before the node may be deleted.
        KaKaspDefLine* next = line->Next();
        if (!FindPoint(line->firstId) || !FindPoint(line->secondId))
            delete m_lines.Subtract(line);
        line = next;
    }
    for (KaKaspDefLineConstraint* c = m_constraints.First(); c;) {
        KaKaspDefLineConstraint* next = c->Next();
        if (!FindLine(c->firstLine) || !FindLine(c->secondLine))
            delete m_constraints.Subtract(c);
        c = next;
    }
}

bool KaKaspParallelDef::GetLine(KaPoint& a, KaPoint& b, const KaKaspDefLine* line) const
{
    if (!line)
        return false;
    // Both points are looked up before a or b is written, so a failed call leaves the caller's
    // points unchanged.
    const KaPoint* first = FindPoint(line->firstId);
    const KaPoint* second = FindPoint(line->secondId);
    if (!first || !second)
        return false;
    a = *first;
    b = *second;
    return true;
}

bool KaKaspParallelDef::GetLine(KaLine3d& line3d, const KaKaspDefLine* line) const
{
    KaPoint a, b;
    // Two ids can differ and still have equal points; such a pair has no direction and gives no 3D
    // line.
    if (!GetLine(a, b, line) || a == b)
        return false;
    line3d = KaLine3d(KaPoint3d(a.x, a.y, a.z), KaPoint3d(b.x, b.y, b.z));
    return true;
}

bool KaKaspParallelDef::GetConstraintLine(KaPoint& a, KaPoint& b, const KaKaspDefLineConstraint* constraint) const
{
    if (!constraint)
        return false;
    KaPoint a1, a2, b1, b2;
    // Both lines must resolve before either output is set; FindLine may give null, which GetLine
    // answers with false.
    if (!GetLine(a1, a2, FindLine(constraint->firstLine)) || !GetLine(b1, b2, FindLine(constraint->secondLine)))
        return false;
    a = a1 % a2;
    b = b1 % b2;
    return true;
}

int KaKaspParallelDef::Read(KaReaderObject* reader)
{
    KaRecordKeywords keywords(reader);
    // Each entry is appended to what the lists already hold; nothing is cleared beforehand.
    keywords.Value("DEFLINE", [this](KaReaderObject* o) { m_lines.AddObject(o); });
    keywords.Value("CONSTRAINT", [this](KaReaderObject* o) { m_constraints.AddObject(o); });
    return keywords.DoProcess();
}

std::ostream& KaKaspParallelDef::Write(std::ostream& os) const
{
    // The fold expression writes the values from left to right, with a blank before each but the
    // first.
    const auto entry = [&os](const char* keyword, auto... values) {
        os << s12 << keyword << w4 << KaBeginBlock << p16;
        const char* separator = "";
        ((os << separator << w8 << values, separator = " "), ...);
        os << KaEndBlock << Kaendl;
    };
    // The order of the values has to match the token order in the reading constructor of
    // KaKaspDefLine.
    for (const KaKaspDefLine* l = m_lines.First(); l; l = l->NextConst())
        entry("DEFLINE", l->GetId(), l->firstId, l->secondId, l->xAxis, l->value);
    // The constraint's own id is left out, as its reading constructor expects the first line id at
    // the start.
    for (const KaKaspDefLineConstraint* c = m_constraints.First(); c; c = c->NextConst())
        entry("CONSTRAINT", c->firstLine, c->secondLine, std::int32_t{c->type}, c->value);
    return os;
}

// Constraints are not attempted when the lines fail, since their records start where the line
// records end.
bool KaKaspParallelDef::ReadV9(CZipWrapper* zip) { return m_lines.ReadV9(zip) && m_constraints.ReadV9(zip); }

bool KaKaspParallelDef::WriteV9(CZipWrapper* zip) const { return m_lines.WriteV9(zip) && m_constraints.WriteV9(zip); }
