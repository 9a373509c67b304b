#include "core/points/KaTriangulatePolygon.h"

#include "core/geometry/KaCounterClockwise.h"

#include <unordered_map>

namespace {

// Neighbours in the working list, which wraps around at both ends.
KaPoint* NextOf(const KaPointList& list, KaPoint* vertex) { return vertex->Next() ? vertex->Next() : list.First(); }

KaPoint* PreviousOf(const KaPointList& list, KaPoint* vertex)
{
    return vertex->Previous() ? vertex->Previous() : list.Last();
}

// Even-odd rule on the three edges: an edge counts when p's y lies in the half-open range of its end y
// values and the edge passes right of p at that y.
bool Inside(const KaPoint& p, const KaPoint& a, const KaPoint& b, const KaPoint& c)
{
    const KaPoint* corners[] = {&a, &b, &c};
    bool inside = false;
    for (int i = 0; i < 3; ++i) {
        const KaPoint& from = *corners[i];
        const KaPoint& to = *corners[(i + 1) % 3];
        if ((from.y > p.y) != (to.y > p.y) && p.x < (to.x - from.x) * (p.y - from.y) / (to.y - from.y) + from.x)
            inside = !inside;
    }
    return inside;
}

// True when a vertex other than the three lies inside their triangle.
bool HoldsOtherVertex(const KaPointList& list, KaPoint* previous, KaPoint* vertex, KaPoint* next)
{
    for (const KaPoint* other = list.First(); other; other = other->NextConst()) {
        if (other != previous && other != vertex && other != next && Inside(*other, *previous, *vertex, *next))
            return true;
    }
    return false;
}

} // namespace

KaTriangulatePolygon::KaTriangulatePolygon(const KaPointList& polygon) { Triangulate(polygon); }

KaTriangulatePolygon::KaTriangulatePolygon(const KaTriangulatePolygon& other) { CopyFrom(other); }

KaTriangulatePolygon& KaTriangulatePolygon::operator=(const KaTriangulatePolygon& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

KaTriangulatePolygon::~KaTriangulatePolygon() = default;

void KaTriangulatePolygon::Triangulate(const KaPointList& polygon)
{
    KaPointList work(polygon);
    KaPoint* start = work.First();
    while (work.CountMoreThan(2)) {
        // Each vertex is tried at most once per ear, so a polygon without an ear cannot keep the search
        // going round.
        const int count = work.Count();
        KaPoint* ear = nullptr;
        KaPoint* vertex = start;
        for (int tried = 0; tried < count && !ear; ++tried, vertex = NextOf(work, vertex)) {
            ++m_candidatesTested;
            KaPoint* previous = PreviousOf(work, vertex);
            KaPoint* next = NextOf(work, vertex);
            if (KaCounterClockwise(*previous, *vertex, *next) >= 0 && !HoldsOtherVertex(work, previous, vertex, next))
                ear = vertex;
        }
        if (!ear)
            break;
        KaPoint* previous = PreviousOf(work, ear);
        KaPoint* next = NextOf(work, ear);
        m_triangles.Add(KaPointTripel(previous, ear, next));
        if (count < 4)
            break;
        start = next;
        m_points.Add(work.Subtract(ear));
    }
    work.MoveTo(&m_points);
}

void KaTriangulatePolygon::CopyFrom(const KaTriangulatePolygon& other)
{
    m_points = other.m_points;
    std::unordered_map<const KaPoint*, KaPoint*> copies;
    KaPoint* copy = m_points.First();
    for (const KaPoint* point = other.m_points.First(); point && copy; point = point->NextConst(), copy = copy->Next())
        copies[point] = copy;
    m_triangles.Clear();
    for (int i = 0; i < other.m_triangles.Size(); ++i) {
        const KaPointTripel& source = other.m_triangles[i];
        KaPointTripel triangle;
        for (int corner = 0; corner < 3; ++corner) {
            const auto found = copies.find(source[corner]);
            triangle.Set(found == copies.end() ? nullptr : found->second, corner);
            triangle.SetVisible(corner, source.IsVisible(corner));
        }
        m_triangles.Add(triangle);
    }
    m_candidatesTested = other.m_candidatesTested;
}
