/*
 * Breaks a polygon into spans in two phases. CreateEdgeTable files every usable edge under the
 * scan line where it starts; Process then walks the scan lines upwards, moves each list into the
 * active list, hands the spans to Callback_Line, drops finished edges and steps the others on in
 * x. SetRange has to come before CreateEdgeTable, which sizes and fills the table from it. Process
 * empties the table, so another run needs CreateEdgeTable again. Table and active list own their
 * entries, and an entry is in one of them at a time.
 */
#include "core/geometry/KaScanLine.h"

#include "core/geometry/KaPolygon.h"
#include "core/util/KaCLocale.h"
#include "platform/TempFolder.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Largest scan-line count, so that every index up to n + 2 is an int.
constexpr int kMaxScanLines = INT_MAX - 2;

void DeleteList(EdgeTableEntry* list)
{
    while (list) {
        // Read before the delete, because the link is part of the entry.
        EdgeTableEntry* next = list->next;
        delete list;
        list = next;
    }
}

EdgeTableEntry* CopyList(const EdgeTableEntry* list)
{
    EdgeTableEntry* head = nullptr;
    // Points at the link to fill next, first the head and then the last copy's next, so the order
    // is kept and an empty list gives null.
    EdgeTableEntry** tail = &head;
    for (; list; list = list->next) {
        *tail = new EdgeTableEntry(*list);
        (*tail)->next = nullptr;
        tail = &(*tail)->next;
    }
    return head;
}

// A whole scan-line position held within [-1, n + 1], so that positions far outside the range stay
// outside it.
int ScanIndex(double whole, int n)
{
    // Clamped while still a double, as converting a value outside the int range is undefined. With
    // n = 10, 25 becomes 11 and -7 becomes -1.
    if (whole < -1)
        return -1;
    return whole > n + 1.0 ? n + 1 : static_cast<int>(whole);
}

void PrintList(std::FILE* file, const EdgeTableEntry* list)
{
    for (; list; list = list->next)
        std::fprintf(file, " %3d  % 8.3lf % 8.3lf |", list->lastIndex, list->x, list->dx);
    std::fprintf(file, "\n");
}

std::FILE* OpenDebugFile(const char* name, const char* mode)
{
    return std::fopen((kaplat::TempFolder::Path() + name).c_str(), mode);
}

} // namespace

KaScanLine::KaScanLine() = default;

KaScanLine::KaScanLine(KaPolygon* polygon, int n, double lower, double upper)
{
    // At least 1, so the division for dy has a valid divisor.
    n = n < 1 ? 1 : std::min(n, kMaxScanLines);
    SetRange(polygon, n, lower, upper, (upper - lower) / n);
    // Only the table is built here. Process has to wait until the object is complete, since a
    // derived Callback_Line is not yet in force during the base constructor.
    CreateEdgeTable();
}

// The member defaults have already set up an empty table and a null active list, so the assignment
// finds nothing to free.
KaScanLine::KaScanLine(const KaScanLine& other) { *this = other; }

KaScanLine& KaScanLine::operator=(const KaScanLine& other)
{
    // Without this test FreeTables would delete the very lists that are to be copied.
    if (&other == this)
        return *this;
    FreeTables();
    // Only the pointer is copied: both objects then refer to the same polygon, which must outlive
    // any rebuild of either table.
    m_polygon = other.m_polygon;
    m_n = other.m_n;
    m_dy = other.m_dy;
    m_lower = other.m_lower;
    m_upper = other.m_upper;
    m_normalClipping = other.m_normalClipping;
    m_xMin = other.m_xMin;
    m_xMax = other.m_xMax;
    m_currentIndex = other.m_currentIndex;
    m_currentY = other.m_currentY;
    m_spanXMin = other.m_spanXMin;
    m_spanXMax = other.m_spanXMax;
    CopyTables(other);
    return *this;
}

KaScanLine::~KaScanLine() { FreeTables(); }

void KaScanLine::FreeTables()
{
    for (EdgeTableEntry*& list : m_table) {
        DeleteList(list);
        list = nullptr;
    }
    m_table.clear();
    DeleteList(m_active);
    m_active = nullptr;
}

// Expects empty tables, as after FreeTables: it appends to m_table and overwrites m_active without
// freeing it.
void KaScanLine::CopyTables(const KaScanLine& other)
{
    m_table.reserve(other.m_table.size());
    for (const EdgeTableEntry* list : other.m_table)
        m_table.push_back(CopyList(list));
    m_active = CopyList(other.m_active);
}

// Polygon and range stay as they are, but with the table gone Process returns false until
// CreateEdgeTable has run.
void KaScanLine::init()
{
    FreeTables();
    m_normalClipping = true;
    m_xMin = DBL_MAX;
    m_xMax = -DBL_MAX;
}

// The positions of the scan lines follow from lower, dy and n; upper is only kept for GetUpper. An
// existing table still belongs to the old range until CreateEdgeTable is called.
void KaScanLine::SetRange(KaPolygon* polygon, int n, double lower, double upper, double dy)
{
    m_polygon = polygon;
    m_n = n < 0 ? 0 : std::min(n, kMaxScanLines);
    m_lower = lower;
    m_upper = upper;
    m_dy = dy;
}

bool KaScanLine::CreateEdgeTable()
{
    FreeTables();
    // Indices 0 to n are filled by ToEdgeTable; the list at n + 1 stays empty.
    m_table.assign(static_cast<std::size_t>(m_n) + 2, nullptr);
    if (!m_polygon || m_polygon->Count() == 0)
        return false;

    std::vector<const KaPoint*> ring;
    for (const KaPoint* p = m_polygon->GetPointList().First(); p; p = p->NextConst())
        ring.push_back(p);
    const std::size_t k = ring.size();
    // The nearest vertex before (step k - 1) or after (step 1) vertex j whose y differs from it; vertex j
    // itself when all share its y.
    auto beyond = [&ring, k](std::size_t j, std::size_t step) {
        // A step of k - 1 modulo k goes one vertex back without a negative index. The walk ends
        // when it is back at j.
        for (std::size_t m = (j + step) % k; m != j; m = (m + step) % k) {
            if (ring[m]->y != ring[j]->y)
                return ring[m];
        }
        return ring[j];
    };

    m_xMin = m_xMax = ring[0]->x;
    // The modulo joins the last vertex to the first, so the ring closes by itself. The x range is
    // taken before horizontal edges are skipped and thus covers all vertices, even those above or
    // below the range.
    for (std::size_t j = 0; j < k; ++j) {
        const KaPoint& q = *ring[j];
        const KaPoint& r = *ring[(j + 1) % k];
        m_xMin = std::min(m_xMin, q.x);
        m_xMax = std::max(m_xMax, q.x);
        // A horizontal edge crosses no scan line; the edges at its ends bound the spans.
        if (q.y == r.y)
            continue;

        const bool qIsLower = r.y > q.y;
        const KaPoint& lower = qIsLower ? q : r;
        const KaPoint& upper = qIsLower ? r : q;
        // Scan-line positions of the edge's ends: it is active on the scan lines from the first at or above
        // its lower end to the last at or below its upper end.
        const double c = (lower.y - m_lower) / m_dy;
        const double u = (upper.y - m_lower) / m_dy;
        // A dy of 0 or a coordinate that is not finite ends up here; ScanIndex could not convert a
        // NaN to an int.
        if (!std::isfinite(c) || !std::isfinite(u))
            continue;
        // With m_lower 0 and dy 10, an edge from y 12 to y 35 has c = 1.2 and u = 3.5, hence i = 2
        // and last = 3.
        int i = ScanIndex(std::ceil(c), m_n);
        const int last = ScanIndex(std::floor(u), m_n);
        // A lower end on a scan line that is also the upper end of the edge before it on a monotone chain
        // (horizontal edges between them passed over) is counted there.
        const KaPoint* outside = qIsLower ? beyond(j, k - 1) : beyond((j + 1) % k, 1);
        if (i == c && outside->y < lower.y)
            ++i;
        // An edge from below the range starts at its first scan line.
        if (i < 0)
            i = 0;

        auto* entry = new EdgeTableEntry;
        entry->lastIndex = last;
        entry->dx = (upper.x - lower.x) / (upper.y - lower.y) * m_dy;
        // Moves x from the lower end to the first scan line, including the part cut off below the
        // range. From (5, 12) to (28, 35) with dy 10, dx is 10 and x = 5 + 10 * (2 - 1.2) = 13,
        // the edge's x at y 20.
        entry->x = lower.x + entry->dx * (i - c);
        ToEdgeTable(entry, i);
    }
    return true;
}

void KaScanLine::ToEdgeTable(EdgeTableEntry* entry, int index)
{
    // Also sorts out edges without a scan line of their own: from y 12 to 18 with dy 10, index is
    // 2 but lastIndex 1. Edges wholly below the range have lastIndex -1, those wholly above it
    // index n + 1.
    if (index < 0 || index > m_n || index > entry->lastIndex || static_cast<std::size_t>(index) >= m_table.size()) {
        delete entry;
        return;
    }
    EdgeTableEntry*& list = m_table[static_cast<std::size_t>(index)];
    entry->next = nullptr;
    list = list ? list->Insert(entry) : entry;
}

// Process takes the active edges in pairs, so three would leave one without a partner.
void KaScanLine::FixActitveEdgeTable()
{
    EdgeTableEntry* e0 = m_active;
    if (!e0 || !e0->next || !e0->next->next || e0->next->next->next)
        return;
    EdgeTableEntry* e1 = e0->next;
    EdgeTableEntry* e2 = e1->next;
    if (e0->lastIndex == 0) {
        m_active = e1;
        delete e0;
    } else if (e1->lastIndex != 0 && e2->lastIndex == 0) {
        e1->next = nullptr;
        delete e2;
    } else {
        // The middle entry goes and the third takes over the later end: last indices 4, 6, 5 leave
        // 4 and 6.
        e2->lastIndex = std::max(e1->lastIndex, e2->lastIndex);
        e0->next = e2;
        delete e1;
    }
}

bool KaScanLine::Process()
{
    int index = 0;
    while (index <= m_n && static_cast<std::size_t>(index) < m_table.size() && !m_table[static_cast<std::size_t>(index)])
        ++index;
    if (index > m_n || static_cast<std::size_t>(index) >= m_table.size())
        return false;

    m_currentY = m_lower + index * m_dy;
    for (; index <= m_n; ++index, m_currentY += m_dy) {
        EdgeTableEntry*& starting = m_table[static_cast<std::size_t>(index)];
        if (starting) {
            // The entries now belong to the active list; the slot is cleared so that FreeTables
            // does not delete them a second time.
            m_active = m_active ? m_active->InsertList(starting) : starting->Sort();
            starting = nullptr;
        }
        if (!m_active)
            continue;
        FixActitveEdgeTable();
        m_currentIndex = index - 1;
        if (m_normalClipping) {
            // Steps two entries at a time; a last entry without partner gives no span. Edges at x
            // 10 and 20 report 9.5 to 20.5.
            for (const EdgeTableEntry* left = m_active; left && left->next; left = left->next->next) {
                m_spanXMin = left->x - 0.5;
                m_spanXMax = left->next->x + 0.5;
                Callback_Line();
            }
        } else {
            m_spanXMin = m_xMin;
            m_spanXMax = m_xMax;
            Callback_Line();
        }
        m_currentIndex = index;
        // Done after the callbacks, so that an edge still bounds spans on its last scan line, and
        // before the step in x, which only the remaining edges need.
        m_active = EdgeTableEntry::DeleteAll(m_active, index);
        if (m_active)
            m_active = m_active->AddToAll_1m();
    }
    // Edges cut off at the top have lastIndex n + 1 and can still be in m_active here; FreeTables
    // releases them.
    return true;
}

bool KaScanLine::Callback_Line() { return true; }

// Meant to be called before Process, which clears the lists it would print. The atomic counter
// gives each call its own file name, even from several threads.
void KaScanLine::PrintEdgeTable() const
{
    static std::atomic<int> counter {0};
    const KaCLocale numbers(LC_NUMERIC);
    const std::string name = "EdgeTableEntriesLog_" + std::to_string(counter++) + ".txt";
    if (std::FILE* file = OpenDebugFile(name.c_str(), "w")) {
        std::fprintf(file, "Edge Table Entrys\n");
        std::fprintf(file, "Format: iYmax, dXmin, d1m\n");
        for (int i = 0; i < m_n && static_cast<std::size_t>(i) < m_table.size(); ++i) {
            std::fprintf(file, "%3d  - ", i);
            PrintList(file, m_table[static_cast<std::size_t>(i)]);
        }
        std::fclose(file);
    }
    if (std::FILE* file = OpenDebugFile("aetprnt.log", "w")) {
        std::fprintf(file, "Scan Line Conversation\n");
        std::fprintf(file, "Format: iYmax, dXmin, d1m\n");
        std::fclose(file);
    }
}

void KaScanLine::PrintActiveEdgeTable() const
{
    const KaCLocale numbers(LC_NUMERIC);
    if (std::FILE* file = OpenDebugFile("ActiveEdgeTableLog.txt", "a")) {
        std::fprintf(file, "%3d  - ", m_currentIndex);
        PrintList(file, m_active);
        std::fclose(file);
    }
}
