/*
 * Tests a scan-line filler that turns a polygon into horizontal spans and passes each to a
 * callback. A subclass records the spans, which are then compared as text, with known values, or
 * with the polygon itself through Boost.Geometry. The edge table is filled on construction and
 * used up by Process(), so each run needs a new object or a copy made beforehand. The remaining
 * tests cover clipping to the y range, horizontal edges, the ordering of the linked edge lists,
 * ownership of their entries and the debug output.
 */
#include "core/geometry/EdgeTableEntry.h"
#include "core/geometry/KaPolygon.h"
#include "core/geometry/KaScanLine.h"
#include "core/geometry/KaSelftestScanline.h"
#include "core/points/KaPointList.h"

#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace scan_line_test {
namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostPolygon = bg::model::polygon<BoostPoint>;
using ScanCorners = std::vector<std::pair<double, double>>;

// One callback: the index and y of the scan line and the x range to fill on it.
struct Span {
    int index;
    double y, xMin, xMax;
};

// Records every callback.
class RecordingScanLine : public KaScanLine {
public:
    using KaScanLine::KaScanLine;
    // The getters describe the span of the current callback, so the values are copied out at once.
    bool Callback_Line() override
    {
        spans.push_back({GetCurrentIndex(), GetCurrentY(), GetSpanXMin(), GetSpanXMax()});
        return true;
    }
    using KaScanLine::CreateEdgeTable;
    using KaScanLine::ToEdgeTable;

    // In the order of the callbacks. Nothing in this class clears it.
    std::vector<Span> spans;
};

// The corners are added in the given order, and the first one is not repeated at the end.
KaPolygon MakePolygon(const ScanCorners& corners)
{
    KaPolygon polygon;
    for (const auto& [x, y] : corners)
        polygon.AddPoint(KaPoint(0, x, y, 0));
    return polygon;
}

// bg::correct() closes the ring and turns it to the orientation Boost expects, so corners in
// either order will do.
BoostPolygon MakeBoostPolygon(const ScanCorners& corners)
{
    BoostPolygon polygon;
    for (const auto& [x, y] : corners)
        bg::append(polygon.outer(), BoostPoint(x, y));
    bg::correct(polygon);
    return polygon;
}

// The scan line gets a pointer to the polygon, which therefore has to stay alive until Process()
// is done. Use this only where at least one span is expected, because Process() returns false
// otherwise.
std::vector<Span> Spans(const ScanCorners& corners, int n, double lower, double upper)
{
    KaPolygon polygon = MakePolygon(corners);
    RecordingScanLine scanLine(&polygon, n, lower, upper);
    EXPECT_TRUE(scanLine.Process());
    return scanLine.spans;
}

// One line per span, so that whole results can be compared at once. The stream's default precision
// of six digits hides tiny rounding differences.
std::string Text(const std::vector<Span>& spans)
{
    std::ostringstream os;
    for (const Span& s : spans)
        os << s.index << "@" << s.y << ": " << s.xMin << ".." << s.xMax << "\n";
    return os.str();
}

// On every scan line in the polygon's y range the spans cover the inside of the polygon and reach at most
// half a unit beyond it (checked on a fine grid of x with Boost.Geometry; points on the border may go
// either way).
void ExpectSpansFillThePolygon(const ScanCorners& corners, const std::vector<Span>& spans, int n, double lower,
                               double upper)
{
    const BoostPolygon polygon = MakeBoostPolygon(corners);
    bg::model::box<BoostPoint> box;
    bg::envelope(polygon, box);
    // A range divided into n steps has n + 1 scan lines: n = 16 over 0..8 gives 17 lines that are
    // 0.5 apart.
    for (int k = 0; k <= n; ++k) {
        const double y = lower + k * (upper - lower) / n;
        if (y < box.min_corner().y() || y > box.max_corner().y())
            continue;
        // A concave polygon can have several spans on the same scan line, so all of them are
        // gathered first.
        std::vector<const Span*> line;
        for (const Span& s : spans) {
            if (std::fabs(s.y - y) < 1e-9)
                line.push_back(&s);
        }
        EXPECT_FALSE(line.empty()) << "no span at y " << y;
        // The first point of the line that breaks the rule.
        for (double x = box.min_corner().x() - 1; x <= box.max_corner().x() + 1; x += 0.125) {
            // x starts and ends one unit outside the polygon, far enough to notice a span that
            // reaches out by more than 0.5. The step 0.125 is exact in binary, so the grid does
            // not drift.
            const BoostPoint p(x, y);
            const bool covered =
                std::any_of(line.begin(), line.end(), [x](const Span* s) { return s->xMin <= x && x <= s->xMax; });
            // within() is false on the border, where the distance is 0. A covered border point
            // thus passes the next test, as does an uncovered one.
            const bool inside = bg::within(p, polygon);
            if (inside != covered && (inside || bg::distance(p, polygon) > 0.5 + 1e-9)) {
                ADD_FAILURE() << x << "," << y << (inside ? " is in the polygon" : " is too far out") << "\n"
                              << Text(spans);
                // One report per scan line is enough. The outer loop goes on with the next line.
                break;
            }
        }
    }
    // The loop above skips scan lines outside the polygon and ignores spans between lines, so a
    // stray span is caught here.
    for (const Span& s : spans) {
        EXPECT_LE(s.xMin, s.xMax);
        EXPECT_GE(s.y, std::max(lower, box.min_corner().y()) - 1e-9) << "a span below the polygon or range";
        EXPECT_LE(s.y, std::min(upper, box.max_corner().y()) + 1e-9) << "a span above the polygon or range";
    }
}

// Both lists hold the same four corners from the same start, but go round in opposite directions.
const ScanCorners kSelftestClockwise = {{0, 0}, {0, 119}, {112, 120}, {113, 0}};
const ScanCorners kSelftestCounterClockwise = {{0, 0}, {113, 0}, {112, 120}, {0, 119}};

TEST(KaScanLine, QuadrilateralOfTheSelftest)
{
    const std::vector<Span> clockwise = Spans(kSelftestClockwise, 120, 0, 120);
    const std::vector<Span> counter = Spans(kSelftestCounterClockwise, 120, 0, 120);
    EXPECT_EQ(Text(clockwise), Text(counter)) << "both orientations give the same spans";
    // Fatal, because the fixed indices below would otherwise read past the end.
    ASSERT_EQ(clockwise.size(), 121u) << "one span on each scan line 0 ... 120";
    for (std::size_t k = 0; k < clockwise.size(); ++k) {
        const Span& s = clockwise[k];
        EXPECT_EQ(s.y, static_cast<double>(k));
        EXPECT_EQ(s.index, static_cast<int>(k) - 1) << "the index reads one less during the callback";
    }
    // The edges' x widened by 0.5.
    EXPECT_NEAR(clockwise[60].xMin, -0.5, 1e-9);
    // The right edge runs from x = 113 at the bottom to 112 at y = 120. Halfway up it is at 112.5,
    // and widening by 0.5 gives 113.
    EXPECT_NEAR(clockwise[60].xMax, 113 - 60.0 / 120 + 0.5, 1e-9);
    EXPECT_NEAR(clockwise[0].xMax, 113.5, 1e-9);
    // The top line touches the polygon at the single corner (112, 120), so the span is just the
    // widening on both sides, 111.5..112.5.
    EXPECT_NEAR(clockwise[120].xMin, 111.5, 1e-9);
    EXPECT_NEAR(clockwise[120].xMax, 112.5, 1e-9);
    ExpectSpansFillThePolygon(kSelftestClockwise, clockwise, 120, 0, 120);
}

TEST(KaScanLine, ConcavePolygonsGetOneSpanPerPairOfEdges)
{
    const struct {
        const char* what;
        ScanCorners corners;
        int n;
        double lower, upper;
    } cases[] = {
        {"U with horizontal edges", {{0, 0}, {9, 0}, {9, 8}, {6, 8}, {6, 3}, {3, 3}, {3, 8}, {0, 8}}, 8, 0, 8},
        {"U upside down", {{0, 8}, {0, 0}, {3, 0}, {3, 5}, {6, 5}, {6, 0}, {9, 0}, {9, 8}}, 16, 0, 8},
        {"star", {{10, 0}, {13, 7}, {20, 8}, {14, 12}, {16, 20}, {10, 15}, {4, 20}, {6, 12}, {0, 8}, {7, 7}}, 20, 0, 20},
        {"comb", {{0, 0}, {12, 0}, {12, 9}, {10, 9}, {9, 3}, {7, 9}, {5, 3}, {3, 9}, {1, 3}, {0, 9}}, 9, 0, 9},
        {"slanted", {{0.3, 0.2}, {7.9, 1.1}, {5.2, 6.7}, {4.1, 2.6}, {1.5, 5.9}}, 7, 0, 7},
        {"a finer range", {{0, 0}, {4, 0}, {2, 3}}, 12, 0, 3},
        {"staircase", {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 8}, {0, 8}}, 10, 0, 10},
        {"vertices between scan lines", {{0.5, 0.5}, {9.5, 2.5}, {4.5, 9.5}, {4.7, 4.2}}, 10, 0, 10},
        {"near-horizontal edges", {{0, 0.2}, {50, 0.9}, {51, 3.4}, {1, 2.6}}, 4, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Span> spans = Spans(c.corners, c.n, c.lower, c.upper);
        ExpectSpansFillThePolygon(c.corners, spans, c.n, c.lower, c.upper);
        // The same outline walked backwards, which must not change the spans or their order.
        std::vector<std::pair<double, double>> reversedCorners(c.corners.rbegin(), c.corners.rend());
        EXPECT_EQ(Text(Spans(reversedCorners, c.n, c.lower, c.upper)), Text(spans)) << "reversed vertex order";
    }
    // The U has two spans on the scan lines through its arms.
    const std::vector<Span> u = Spans(cases[0].corners, 8, 0, 8);
    EXPECT_EQ(std::count_if(u.begin(), u.end(), [](const Span& s) { return s.y == 5; }), 2);
    // The notch of the U ends at y = 3. Below that the arms are joined and a single span covers
    // the whole width.
    EXPECT_EQ(std::count_if(u.begin(), u.end(), [](const Span& s) { return s.y == 2; }), 1);
}

TEST(KaScanLine, PolygonsReachingOutsideTheRangeAreClipped)
{
    // A range inside the polygon gives the spans of the whole polygon on its scan lines, and nothing is
    // written outside the tables (AddressSanitizer).
    const ScanCorners star = {{10, -30}, {13, 7}, {40, 8}, {14, 12}, {16, 90}, {10, 15}, {-20, 20}, {6, 12}, {0, 8}, {7, 7}};
    // Both runs have scan lines exactly 1 apart on whole numbers, so those of the clipped run are
    // also lines of the whole one and the spans can be compared pair by pair.
    const std::vector<Span> whole = Spans(star, 120, -30, 90);
    const std::vector<Span> clipped = Spans(star, 40, 0, 40);
    std::vector<Span> expected;
    std::copy_if(whole.begin(), whole.end(), std::back_inserter(expected),
                 [](const Span& s) { return s.y >= 0 && s.y <= 40; });
    ASSERT_EQ(clipped.size(), expected.size());
    for (std::size_t i = 0; i < clipped.size(); ++i) {
        EXPECT_EQ(clipped[i].y, expected[i].y);
        EXPECT_NEAR(clipped[i].xMin, expected[i].xMin, 1e-9) << "y " << clipped[i].y;
        EXPECT_NEAR(clipped[i].xMax, expected[i].xMax, 1e-9) << "y " << clipped[i].y;
    }
    ExpectSpansFillThePolygon(star, clipped, 40, 0, 40);

    // Edges far below and far above the range, and a polygon wholly outside it.
    const ScanCorners tall = {{0, -1e9}, {5, -1e9}, {5, 1e12}, {0, 1e12}};
    // The lines are 1 apart, so the upper ends at 1e12 would have line numbers beyond a 32-bit
    // int. The edges must be cut to the range before such a number is stored.
    const std::vector<Span> strip = Spans(tall, 10, 0, 10);
    ASSERT_EQ(strip.size(), 11u);
    EXPECT_NEAR(strip[3].xMin, -0.5, 1e-9);
    EXPECT_NEAR(strip[3].xMax, 5.5, 1e-9);
    KaPolygon below = MakePolygon({{0, -50}, {5, -50}, {5, -20}});
    // With no edge in the range there is nothing to call back for, and Process() returns false.
    EXPECT_FALSE(RecordingScanLine(&below, 10, 0, 10).Process());
    KaPolygon above = MakePolygon({{0, 50}, {5, 50}, {5, 80}});
    EXPECT_FALSE(RecordingScanLine(&above, 10, 0, 10).Process());
}

TEST(KaScanLine, HorizontalEdgesAndClippingMode)
{
    // Rectangles: one span on each scan line from bottom to top, whatever lines they lie on.
    const struct {
        // The scan lines expected to be hit, both included. From 2.5 to 4.5 these are 3 and 4, and
        // -3 to 20 is cut to 0..10. A last line below the first means none: 7.2 to 7.8 lies
        // between two lines.
        double bottom, top;
        int first, last;
    } rectangles[] = {{0, 5, 0, 5}, {2, 5, 2, 5}, {2.5, 4.5, 3, 4}, {-3, 20, 0, 10}, {7, 7.5, 7, 7}, {7.2, 7.8, 0, -1}};
    for (const auto& r : rectangles) {
        KaPolygon rectangle = MakePolygon({{0, r.bottom}, {10, r.bottom}, {10, r.top}, {0, r.top}});
        RecordingScanLine spans(&rectangle, 10, 0, 10);
        EXPECT_EQ(spans.Process(), r.last >= r.first);
        std::ostringstream expected;
        // Each line number is written less one, as the index reads during the callback. The sides
        // at 0 and 10 are widened to -0.5 and 10.5.
        for (int line = r.first; line <= r.last; ++line)
            expected << line - 1 << "@" << line << ": -0.5..10.5\n";
        EXPECT_EQ(Text(spans.spans), expected.str()) << r.bottom << ".." << r.top;
    }
    KaPolygon rectangle = MakePolygon({{0, 0}, {10, 0}, {10, 5}, {0, 5}});

    // Without normal clipping: one call per scan line with the polygon's x range.
    KaPolygon u = MakePolygon({{0, 0}, {9, 0}, {9, 8}, {6, 8}, {6, 3}, {3, 3}, {3, 8}, {1, 8}});
    RecordingScanLine whole(&u, 8, 0, 8);
    // In this mode the notch is not left out and the x range is not widened: the lines get 0..9
    // and not -0.5..9.5.
    whole.SetNormalClippingMode(false);
    ASSERT_TRUE(whole.Process());
    ASSERT_EQ(whole.spans.size(), 9u);
    for (const Span& s : whole.spans) {
        EXPECT_EQ(s.xMin, 0);
        EXPECT_EQ(s.xMax, 9);
    }

    // n = 0 counts as 1.
    RecordingScanLine one(&rectangle, 0, 0, 5);
    EXPECT_EQ(one.GetScanLineCount(), 1);
    EXPECT_EQ(one.GetDy(), 5);
    ASSERT_TRUE(one.Process());
    EXPECT_EQ(one.spans.size(), 2u);
    // Negative counts are raised to 1 in the same way, which keeps the step size finite.
    EXPECT_EQ(RecordingScanLine(&rectangle, -4, 0, 5).GetScanLineCount(), 1);
}

TEST(KaScanLine, WithoutEdges)
{
    KaPolygon empty;
    RecordingScanLine none(&empty, 10, 0, 10);
    EXPECT_FALSE(none.CreateEdgeTable());
    EXPECT_FALSE(none.Process());
    EXPECT_TRUE(none.spans.empty());
    RecordingScanLine noPolygon;
    EXPECT_FALSE(noPolygon.CreateEdgeTable());
    EXPECT_FALSE(noPolygon.Process());
    // Entries outside the table are dropped (and freed).
    noPolygon.ToEdgeTable(new EdgeTableEntry, 0);
    KaPolygon triangle = MakePolygon({{0, 0}, {4, 0}, {2, 3}});
    RecordingScanLine table(&triangle, 3, 0, 3);
    auto* entry = new EdgeTableEntry;
    entry->lastIndex = 2;
    table.ToEdgeTable(entry, -1);
    auto* late = new EdgeTableEntry;
    late->lastIndex = 2;
    table.ToEdgeTable(late, 3);
    ASSERT_TRUE(table.Process());
    EXPECT_FALSE(table.Process()) << "the table is used up";
    // init() does not fill the table again from the polygon, so there is still nothing to process.
    table.init();
    EXPECT_FALSE(table.Process());
}

TEST(KaScanLine, CopiesHaveTablesOfTheirOwn)
{
    KaPolygon star = MakePolygon({{10, 0}, {13, 7}, {20, 8}, {14, 12}, {16, 20}, {10, 15}, {4, 20}, {6, 12}});
    auto original = std::make_unique<RecordingScanLine>(&star, 20, 0, 20);
    RecordingScanLine copy(*original);
    RecordingScanLine assigned;
    assigned = *original;
    // The original uses up its entries and is then destroyed before the copies run. If they shared
    // entries with it, they would find freed memory or an empty table.
    ASSERT_TRUE(original->Process());
    const std::string expected = Text(original->spans);
    original.reset();
    ASSERT_TRUE(copy.Process());
    ASSERT_TRUE(assigned.Process());
    EXPECT_EQ(Text(copy.spans), expected);
    EXPECT_EQ(Text(assigned.spans), expected);
    RecordingScanLine& self = assigned;
    // Self-assignment through a reference. The object must not free its own table before copying
    // from it.
    assigned = self;
}

TEST(EdgeTableEntry, ListsStayInXOrder)
{
    // Entries are made with new, because the list they join deletes them in DeleteAll().
    auto entry = [](double x, double dx, int last) {
        auto* e = new EdgeTableEntry;
        e->x = x;
        e->dx = dx;
        e->lastIndex = last;
        return e;
    };
    auto xs = [](const EdgeTableEntry* list) {
        std::ostringstream os;
        for (; list; list = list->next)
            os << list->x << "/" << list->lastIndex << " ";
        return os.str();
    };
    // Insert() returns the head of the list, which changes when the new entry goes to the front,
    // as 2 does before 5. The result has to be stored each time.
    EdgeTableEntry* list = entry(5, 1, 1);
    list = list->Insert(entry(2, 0, 2));
    list = list->Insert(entry(9, -3, 3));
    list = list->Insert(entry(5, 0, 4));
    EXPECT_EQ(xs(list), "2/2 5/1 5/4 9/3 ") << "equal x after the entries there";

    // Crossing edges change places.
    list = list->AddToAll_1m();
    // Each x has grown by its dx: 5 + 1 = 6 for entry 1 and 9 - 3 = 6 for entry 3, while entry 4
    // stays at 5 and moves ahead of entry 1. The next step gives 7 and 3, and entry 3 passes both.
    EXPECT_EQ(xs(list), "2/2 5/4 6/1 6/3 ");
    list = list->AddToAll_1m();
    EXPECT_EQ(xs(list), "2/2 3/3 5/4 7/1 ");

    list = list->InsertList(entry(4, 0, 5));
    EXPECT_EQ(xs(list), "2/2 3/3 4/5 5/4 7/1 ");
    list = list->InsertList(entry(0, 0, 2));
    EXPECT_EQ(xs(list), "0/2 2/2 3/3 4/5 5/4 7/1 ");
    // Every entry whose last line is 2 goes, including the head, so the returned pointer is the
    // new start of the list.
    list = EdgeTableEntry::DeleteAll(list, 2);
    EXPECT_EQ(xs(list), "3/3 4/5 5/4 7/1 ");
    list = EdgeTableEntry::DeleteAll(list, 9);
    EXPECT_EQ(xs(list), "3/3 4/5 5/4 7/1 ");
    // The question is whether the argument belongs before the entry asked. The head is at x = 3
    // and the next at 4, so 4 does not go before 3, but 3 goes before 4.
    EXPECT_TRUE(list->ShouldInsert(*list->next) == false);
    EXPECT_TRUE(list->next->ShouldInsert(*list));
    // Removing the remaining entries by their last lines empties the list and also frees them.
    for (int last : {3, 5, 4, 1})
        list = EdgeTableEntry::DeleteAll(list, last);
    EXPECT_EQ(list, nullptr);

    EdgeTableEntry reset;
    reset.x = 4;
    // The entry points to itself and lives on the stack, so init() must clear the pointer without
    // following or deleting it.
    reset.next = &reset;
    reset.init();
    EXPECT_EQ(reset.x, 0);
    EXPECT_EQ(reset.next, nullptr);
}

TEST(KaScanLine, DebugFiles)
{
    // Declared before the environment variable that uses its path, and so destroyed after it.
    ScopedTempFolder folder;
    const ScopedEnvironment tmp("TMPDIR", folder.Path().c_str());
    KaPolygon triangle = MakePolygon({{0, 0}, {4, 0}, {2, 3}});
    RecordingScanLine scanLine(&triangle, 3, 0, 3);
    scanLine.PrintEdgeTable();
    scanLine.PrintActiveEdgeTable();
    std::string edgeFile;
    // The number in the file name is not assumed. The first file with content among 0 to 99 is
    // taken, and a missing file simply reads as empty.
    for (int k = 0; k < 100 && edgeFile.empty(); ++k) {
        std::ifstream in(folder.Path("EdgeTableEntriesLog_" + std::to_string(k) + ".txt"));
        edgeFile.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(edgeFile, "Edge Table Entrys\n"
                        "Format: iYmax, dXmin, d1m\n"
                        "  0  -    3     0.000    0.667 |   3     4.000   -0.667 |\n"
                        "  1  - \n"
                        "  2  - \n");
    std::ifstream aet(folder.Path("aetprnt.log"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aet), {}), "Scan Line Conversation\nFormat: iYmax, dXmin, d1m\n");
    std::ifstream active(folder.Path("ActiveEdgeTableLog.txt"));
    // Process() has not run yet, so no edge is active.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(active), {}), "  0  - \n");
}

TEST(KaSelftestScanline, LogsAndCountsTheCallbacks)
{
    CapturedDebugOutput output;
    KaPointList points;
    for (const auto& [x, y] : kSelftestClockwise)
        points.Add(KaPoint(0, x, y, 0));
    // The constructor already runs the scan, so the count can be read right away.
    const KaSelftestScanline scanLine(points);
    EXPECT_EQ(scanLine.GetCallCount(), 121);
    ASSERT_EQ(output.Writes().size(), 121u);
    // The first callback, for the bottom line at y = 0: the index reads -1 and the edges at 0 and
    // 113 are widened by 0.5.
    EXPECT_EQ(output.Writes()[0], "Scanline iY -1, dy 0.000000, xmin -0.500000, xmax 113.500000");

    const std::size_t before = output.Writes().size();
    SelftestKaScanLine();
    const std::vector<std::string> writes = output.Writes();
    // Leaves out what the object above has written, so that the indices below count from the start
    // of the self-test.
    const std::vector<std::string> log(writes.begin() + static_cast<std::ptrdiff_t>(before), writes.end());
    // Each of the two runs writes a heading, 121 span lines, the count and a separator, 124 in
    // all. The second run therefore starts at index 124 and has its count at 246.
    ASSERT_EQ(log.size(), 2u * (1 + 121 + 2));
    EXPECT_EQ(log[0], "Selftest KaScanline, Test 0 Uhrzeigersinn");
    EXPECT_EQ(log[122], "#Scanlines called 121");
    EXPECT_EQ(log[123], "***************************");
    EXPECT_EQ(log[124], "Selftest KaScanline, Test 1 Gegenuhrzeigersinn");
    EXPECT_EQ(log[246], "#Scanlines called 121");

    // Without points there are no edges and hence no callbacks.
    EXPECT_EQ(KaSelftestScanline(KaPointList()).GetCallCount(), 0);
}

} // namespace
} // namespace scan_line_test
