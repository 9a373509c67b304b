// Local system definitions: validation, suggestion, text and binary forms, and the transformation into
// the local system.

#include "core/container/CZipWrapper.h"
#include "core/geometry/KaLokalSystemDef.h"
#include "core/geometry/KaTrafo3d.h"
#include "core/objects/LinkHdl.h"
#include "core/textio/KaReaderObject.h"

#include "tests/core/geometry/SimilarityPoints.h"
#include "tests/core/textio/ReadWithKeywords.h"
#include "tests/support/RecordItemTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Def = KaLokalSystemDef;

// Points 1 (origin), 2 (on the axis), 3 (in the plane) and 4, 5 (5 m apart).
KaPointList Site()
{
    // The tests address these points by the ids 1 to 5, so the order of the list matters. Points 4
    // and 5 differ by (3, 4, 0), which gives their 5 m, and point 3 is also 5 m from point 1; the
    // scale test uses both pairs.
    return ListOf({{0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {2, 2, 1}, {5, 6, 1}});
}

// Scale definitions and the coordinates of the given point keep their defaults, so a test adds
// just what it is about. The given point coincides with the origin until a test sets another one.
Def Defined(std::int32_t axisMode, std::int32_t planeMode)
{
    Def def;
    def.axisMode = axisMode;
    def.planeMode = planeMode;
    def.origin = def.givenPoint = 1;
    def.axisPoint = 2;
    def.planePoint = 3;
    return def;
}

// Goes through the list interface: the point is put into a list of its own and a copy of the
// transformation works on that list in place. The caller's site and transformation can therefore
// serve for further images.
Eigen::Vector3d Image(const KaTrafo3d& trafo, const KaPoint& point)
{
    KaPointList one;
    one.Add(point);
    KaTrafo3d copy = trafo;
    copy.InPlaceTransform(&one);
    return XyzOf(*one.First());
}

// Write puts out only the first three scale definitions, so equal texts say nothing about entries
// 3 and 4. One member of each is compared directly; their other members take no part, and a test
// that depends on those has to check them itself.
bool SameRecord(const Def& a, const Def& b)
{
    std::ostringstream x, y;
    a.Write(x);
    b.Write(y);
    return x.str() == y.str() && a.scaleDef[3].first == b.scaleDef[3].first
           && a.scaleDef[4].distance == b.scaleDef[4].distance;
}

// Every row starts from a usable definition with points 1, 2 and 3 and changes it. Passing the
// list adds the lookup of the ids in it, and full adds the demand for a complete scale definition
// whose points are found.
TEST(KaLokalSystemDef, IsValidReportsTheFirstFault)
{
    const KaPointList site = Site();
    // The rows also fix the order of the checks. Point 7 is not in the site, yet {7, 7, 2.5} gives
    // Trafo3DScaleUndefined and not Trafo3DPointMissing, so the repeated id is noticed before the
    // lookup, and even without full. The row "complete" is valid with a distance of 3 for points 5
    // m apart: a distance has to be there, it is not compared with the site.
    const struct {
        const char* name;
        std::function<void(Def&)> change;
        bool withList;
        bool full;
        bool valid;
        eTrafo3DStatus status;
    } cases[] = {
        {"default record", [](Def& d) { d = Def(); }, false, false, false, Trafo3DDegenerate},
        {"scale points repeated", [](Def& d) { d.scaleDef[2] = {7, 7, 2.5}; }, true, false, false, Trafo3DScaleUndefined},
        {"one scale point unset", [](Def& d) { d.scaleDef[2] = {0, 7, 2.5}; }, false, false, true, Trafo3DScaleDeviates},
        {"axis point is the plane point", [](Def& d) { d.planePoint = 2; }, true, false, false, Trafo3DDegenerate},
        {"given point unset", [](Def& d) { d.givenPoint = 0; }, true, false, false, Trafo3DPointMissing},
        {"given point unset, no list", [](Def& d) { d.givenPoint = 0; }, false, false, true, Trafo3DScaleDeviates},
        {"plane point missing", [](Def& d) { d.planePoint = 30; }, true, false, false, Trafo3DPointMissing},
        {"scale point missing", [](Def& d) { d.scaleDef[1] = {4, 50, 3}; }, true, true, false, Trafo3DPointMissing},
        {"scale point missing, not full", [](Def& d) { d.scaleDef[1] = {4, 50, 3}; }, true, false, true, Trafo3DScaleDeviates},
        {"no scale distance", [](Def& d) { d.scaleDef[0] = {4, 5, 0}; }, true, true, false, Trafo3DNoScaleDefinition},
        {"scale definition incomplete", [](Def& d) { d.scaleDef[0] = {0, 5, 3}; }, true, true, false, Trafo3DNoScaleDefinition},
        {"complete", [](Def& d) { d.scaleDef[4] = {4, 5, 3}; }, true, true, true, Trafo3DScaleDeviates},
    };
    for (const auto& c : cases) {
        Def def = Defined(Def::kAxisX, Def::kPlaneXY);
        c.change(def);
        // A marker that no failing row expects. The valid rows expect it back, which shows that
        // IsValid writes the status only when it finds a fault.
        eTrafo3DStatus status = Trafo3DScaleDeviates;
        EXPECT_EQ(def.IsValid(status, c.withList ? &site : nullptr, c.full), c.valid) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
    }
}

TEST(KaLokalSystemDef, SuggestTakesTheFirstThreePoints)
{
    Def def;
    KaPointList numbered;
    // Ids with gaps tell ids from positions: the third point has to be suggested as 12, not as 3.
    for (unsigned int id : {5u, 9u, 12u, 20u})
        numbered.Add(new KaPoint(id));
    EXPECT_TRUE(def.Suggest(&numbered));
    EXPECT_EQ(def.origin, 5u);
    EXPECT_EQ(def.givenPoint, 5u);
    EXPECT_EQ(def.axisPoint, 9u);
    EXPECT_EQ(def.planePoint, 12u);
    EXPECT_TRUE(def.IsUsedInDef(12));
    EXPECT_FALSE(def.IsUsedInDef(20));

    // Two points fill the roles as far as they go: origin and given point become 40, the axis
    // point 41, and planePoint keeps its 77. A false result of Suggest thus does not mean an
    // unchanged record.
    Def two;
    two.planePoint = 77;
    const KaPointList pair = ListOf({{0, 0, 0}, {3, 0, 0}}, 40);
    EXPECT_FALSE(two.Suggest(&pair));
    EXPECT_EQ(two.origin, 40u);
    EXPECT_EQ(two.givenPoint, 40u);
    EXPECT_EQ(two.axisPoint, 41u);
    EXPECT_EQ(two.planePoint, 77u);

    const KaPointList empty;
    EXPECT_FALSE(Def().Suggest(&empty));
    EXPECT_FALSE(Def().Suggest(nullptr));
}

TEST(KaLokalSystemDef, PlaneModeIsMadeToContainTheAxis)
{
    // A plane that contains the axis is kept. The one plane per axis that does not contain it is
    // replaced: YZ for the X axis becomes XY, XZ for Y becomes XY, and XY for Z becomes YZ.
    const struct {
        std::int32_t axis, plane, adjusted;
    } cases[] = {
        {Def::kAxisX, Def::kPlaneYZ, Def::kPlaneXY}, {Def::kAxisX, Def::kPlaneXZ, Def::kPlaneXZ},
        {Def::kAxisY, Def::kPlaneXZ, Def::kPlaneXY}, {Def::kAxisY, Def::kPlaneYZ, Def::kPlaneYZ},
        {Def::kAxisZ, Def::kPlaneXY, Def::kPlaneYZ}, {Def::kAxisZ, Def::kPlaneXZ, Def::kPlaneXZ},
    };
    for (const auto& c : cases) {
        Def def = Defined(c.axis, c.plane);
        def.AdjustPlanebyAxisMode();
        EXPECT_EQ(def.planeMode, c.adjusted) << c.axis << " " << c.plane;
    }
}

// Reads the block text of the keyword LOKAL into the record.
class LokalText : public LinkHdl {
public:
    // Open to the tests, which preset it before Read and look at it afterwards; that is how they
    // see which values a block leaves alone.
    Def def;

    // The link hands over its argument as void*, so the cast must name the type that the keyword
    // passes. The result of the record's own Read goes back to the parser as it is.
    std::int32_t ReadDef(void* object) { return def.Read(static_cast<KaReaderObject*>(object)); }

    std::vector<eKaParserStatus> Read(const std::string& text)
    {
        // The keyword lives for this one call and reaches the record through the link to this
        // object. An empty result means that the text was read without an error.
        KaReaderObject keyword("LOKAL", Link(this, &LokalText::ReadDef));
        return ReadWithKeywords(text, {&keyword});
    }
};

Def Sample()
{
    Def def = Defined(Def::kAxisY, Def::kPlaneYZ);
    // The largest 32-bit id would come out negative if it passed through a signed type on its way.
    def.origin = 4294967295u;
    def.givenPoint = 17;
    // The coordinates need a fraction, an exponent and eleven significant digits; a stream's
    // default precision of six would cut the last one to 1.23457e+07.
    def.x = 100.25;
    def.y = -3e-7;
    def.z = 12345678.125;
    for (int i = 0; i < Def::kNScale; ++i)
        def.scaleDef[i] = {static_cast<std::uint32_t>(10 + i), static_cast<std::uint32_t>(20 + i), 1.5 * (i + 1)};
    return def;
}

// The column of w16: a blank, then 21 characters right-aligned.
std::string W16(const std::string& value)
{
    // The value may have at most 21 characters: a longer one would make the unsigned difference
    // wrap around. "100.25" has 6 and gets 15 blanks after the leading one.
    return " " + std::string(21 - value.size(), ' ') + value;
}

TEST(KaLokalSystemDefText, RoundTripOfTheFirstThreeScaleDefinitions)
{
    const Def written = Sample();
    std::ostringstream text;
    // Write adds the content only and returns the stream, so the keyword and both braces come from
    // the test.
    written.Write(text << "LOKAL {") << "}\n";
    // The order is axis mode, origin and axis point, then plane mode and plane point, then the
    // given point with x, y and z, then one line per scale definition with both ids and the
    // distance. There is no line break after the last distance, so the brace follows directly.
    EXPECT_EQ(text.str(), "LOKAL {2 4294967295 2\n5 3 \n17" + W16("100.25") + W16("-3e-07") + W16("12345678.125")
                              + "\n10 20" + W16("1.5") + "\n11 21" + W16("3") + "\n12 22" + W16("4.5") + "}\n");
    LokalText form;
    // The text has no place for entries 3 and 4. Presetting them shows that reading a complete
    // block keeps them instead of clearing them.
    form.def.scaleDef[3] = {1, 2, 3};
    form.def.scaleDef[4] = {4, 5, 6};
    ASSERT_EQ(form.Read(text.str()), std::vector<eKaParserStatus>{});

    Def expected = written;
    expected.scaleDef[3] = {1, 2, 3};
    expected.scaleDef[4] = {4, 5, 6};
    EXPECT_TRUE(SameRecord(form.def, expected)) << text.str();
    // SameRecord compares printed texts, in which a loss of digits could hide. The three lines
    // from here compare the stored values themselves.
    EXPECT_EQ(form.def.origin, 4294967295u);
    EXPECT_EQ(form.def.z, 12345678.125);
    EXPECT_EQ(form.def.y, -3e-7);
}

TEST(KaLokalSystemDefText, OddTokensAndShortBlocks)
{
    LokalText odd;
    // A complete block has 18 tokens: six for the modes and points, three coordinates and three
    // times three for the scale definitions. A token of the wrong kind still uses up its place and
    // gives 0: x becomes origin 0, 4.5 plane mode 0, "a" coordinate 0 and 1.5 the first scale id
    // 0, while the tokens after them keep their fields, down to 13 as the last distance.
    ASSERT_EQ(odd.Read("LOKAL { 2 x 3 4.5 5 6 \"a\" 2 3 1.5 2 7 8 9 10 11 12 13 }"), std::vector<eKaParserStatus>{});
    EXPECT_EQ(odd.def.axisMode, 2);
    EXPECT_EQ(odd.def.origin, 0u);
    EXPECT_EQ(odd.def.planeMode, 0); // a float where an integer belongs
    EXPECT_EQ(odd.def.x, 0.0);
    EXPECT_EQ(odd.def.z, 3.0);
    EXPECT_EQ(odd.def.scaleDef[0].first, 0u); // a float id
    EXPECT_EQ(odd.def.scaleDef[0].second, 2u);
    EXPECT_EQ(odd.def.scaleDef[2].distance, 13.0);

    // Three ways to end early: 14 of the 18 tokens, an inner block where a distance belongs, and
    // text that stops without a closing brace. Only the last one is reported as the end of the
    // text.
    const struct {
        const char* text;
        eKaParserStatus error;
    } cases[] = {
        {"LOKAL { 1 2 3 4 5 6 1 2 3 1 2 3 4 5 }", ParserErrorNotSpecifiedToken},
        {"LOKAL { 1 2 3 4 5 6 1 2 3 1 2 { 3 } 4 5 6 7 8 9 }", ParserErrorNotSpecifiedToken},
        {"LOKAL { 1 2 3 4 5 6 1 2", ParserStatusEOF},
    };
    for (const auto& c : cases) {
        LokalText form;
        // Starting from a filled record shows that Read takes over nothing until the block is
        // complete; the numbers read before the error must not appear in it.
        form.def = Sample();
        const std::vector<eKaParserStatus> errors = form.Read(c.text);
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors.front(), c.error) << c.text;
        EXPECT_TRUE(SameRecord(form.def, Sample())) << c.text;
    }
}

class KaLokalSystemDefRecord : public RecordItemTest {};

TEST_F(KaLokalSystemDefRecord, AllFiveScaleDefinitionsIn128Bytes)
{
    // An ASSERT inside the lambda leaves the lambda only, so the test goes on after a failed
    // write; the byte count below then stops it.
    WriteItem([](CZipWrapper& zip) { ASSERT_TRUE(Sample().WriteV9(&zip)); });
    // Six 32-bit numbers take 24 bytes, three doubles another 24, and five scale definitions of 16
    // bytes each 80: 128 in all. Unlike the text, this form carries entries 3 and 4.
    ASSERT_EQ(reader.ReadBytesLeft(), 128u);
    Def read;
    ASSERT_TRUE(read.ReadV9(&reader));
    EXPECT_TRUE(SameRecord(read, Sample()));
    EXPECT_EQ(read.scaleDef[3].second, 23u);
    EXPECT_EQ(read.scaleDef[4].distance, 7.5);
    EXPECT_TRUE(reader.Eof());

    WriteItem([](CZipWrapper& zip) {
        // One byte less than a record. The filler differs from the sample, so a partly read record
        // would be noticed below.
        const std::string bytes(127, '\1');
        zip.AddZipData(bytes.data(), 127);
    });
    Def unchanged = Sample();
    EXPECT_FALSE(unchanged.ReadV9(&reader));
    EXPECT_TRUE(SameRecord(unchanged, Sample()));
}

TEST(KaTrafo3dLocalSystem, TheAxisPointAndThePlanePointLandOnTheirAxes)
{
    const KaPointList site = Site();
    const struct {
        std::int32_t plane;
        // Point 3 lies 5 m from the origin at a right angle to the axis. With the given point at
        // (100, 200, 0) those 5 m are added to y for the XY plane and to z for the XZ plane.
        Eigen::Vector3d planeImage;
    } cases[] = {{Def::kPlaneXY, {100, 205, 0}}, {Def::kPlaneXZ, {100, 200, 5}}};
    for (const auto& c : cases) {
        Def def = Defined(Def::kAxisX, c.plane);
        def.x = 100;
        def.y = 200;
        KaTrafo3d trafo;
        ASSERT_TRUE(trafo.CalcByLocalSystem(def, &site, 1, 0.01)) << c.plane;
        EXPECT_LT(MaxDiff(Image(trafo, *site.Find(1u)), Eigen::Vector3d(100, 200, 0)), 1e-12);
        EXPECT_LT(MaxDiff(Image(trafo, *site.Find(2u)), Eigen::Vector3d(110, 200, 0)), 1e-12);
        EXPECT_LT(MaxDiff(Image(trafo, *site.Find(3u)), c.planeImage), 1e-12);
        // T2 is the mean of all five points of the list, not only of the three that define the
        // system: x is 17 / 5 = 3.4, y is 13 / 5 = 2.6 and z is 2 / 5 = 0.4.
        EXPECT_LT(MaxDiff(AsEigen(trafo.GetT2()), Eigen::Vector3d(3.4, 2.6, 0.4)), 1e-12);
        // No scale definition, a scale given.
        EXPECT_EQ(trafo.GetStatus(), Trafo3DNoScaleDefinition);
    }
}

// Every axis and plane mode, from three points in general position, with the given point not the origin:
// the axis point lies on the positive axis, the plane point in the plane on the positive side of its
// other axis, and the given point gets its coordinates.
TEST(KaTrafo3dLocalSystem, EveryAxisAndPlaneMode)
{
    const KaPointList site = ListOf({{3, 1, 2}, {7, 4, 2.5}, {1, 6, 4}, {5, 5, 5}});
    const Eigen::Vector3d X = Eigen::Vector3d::UnitX(), Y = Eigen::Vector3d::UnitY(), Z = Eigen::Vector3d::UnitZ();
    const struct {
        std::int32_t axis, plane;
        Eigen::Vector3d axisDirection, planeDirection;
    } cases[] = {
        {Def::kAxisX, Def::kPlaneXY, X, Y}, {Def::kAxisX, Def::kPlaneXZ, X, Z},
        {Def::kAxisY, Def::kPlaneXY, Y, X}, {Def::kAxisY, Def::kPlaneYZ, Y, Z},
        {Def::kAxisZ, Def::kPlaneXZ, Z, X}, {Def::kAxisZ, Def::kPlaneYZ, Z, Y},
    };
    for (const auto& c : cases) {
        Def def = Defined(c.axis, c.plane);
        def.givenPoint = 4;
        def.x = 10;
        def.y = 20;
        def.z = 30;
        // Points 1 and 2 differ by (4, 3, 0.5), so the root is their distance. Twice that
        // distance, together with the scale 0 passed below, makes the definition yield a scale of
        // 2.
        def.scaleDef[0] = {1, 2, 2 * std::sqrt(16 + 9 + 0.25)};
        KaTrafo3d trafo;
        ASSERT_TRUE(trafo.CalcByLocalSystem(def, &site, 0, 0.01)) << c.axis << c.plane;
        EXPECT_NEAR(trafo.GetScale(), 2, 1e-12);
        // The determinant excludes a mirrored system, for instance with axis Y and plane XY, where
        // the cross product of the two directions is -Z.
        EXPECT_NEAR(AsEigen(trafo.GetR()).determinant(), 1, 1e-12);
        EXPECT_LT(MaxDiff(Image(trafo, *site.Find(4u)), Eigen::Vector3d(10, 20, 30)), 1e-12);

        // The given point is point 4 here, so the origin has no fixed image; the directions are
        // taken relative to wherever it lands.
        const Eigen::Vector3d origin = Image(trafo, *site.Find(1u));
        const Eigen::Vector3d axis = Image(trafo, *site.Find(2u)) - origin;
        const Eigen::Vector3d plane = Image(trafo, *site.Find(3u)) - origin;
        EXPECT_LT(MaxDiff(axis.normalized(), c.axisDirection), 1e-12) << c.axis << c.plane;
        // The sign of this normal differs between the modes, which does not matter, as only a dot
        // product of zero is asked for.
        const Eigen::Vector3d normal = c.axisDirection.cross(c.planeDirection);
        EXPECT_NEAR(plane.dot(normal), 0, 1e-12) << c.axis << c.plane;
        // Point 3 is about 5.52 from the line through points 1 and 2, so at scale 2 it is about
        // 11.04 here. The limit of 1 only has to tell the positive side from the negative one.
        EXPECT_GT(plane.dot(c.planeDirection), 1) << c.axis << c.plane;
        EXPECT_NEAR(trafo.GetScaleCheck(0).distanceError, 0, 1e-12);
    }
}

TEST(KaTrafo3dLocalSystem, ScaleFromTheScaleDefinitionsWithADeviatingOne)
{
    // Points 4 and 5 and points 1 and 3 are 5 m apart.
    const KaPointList site = Site();
    Def def = Defined(Def::kAxisX, Def::kPlaneXY);
    // Entries 0 and 1 each ask for 10 where the site has 5, a scale of 2; entry 3 asks for 11, a
    // scale of 2.2. Entry 2 stays unset, so the expected index 3 counts places in the array and
    // not complete definitions.
    def.scaleDef[0] = {4, 5, 10};
    def.scaleDef[1] = {1, 3, 10};
    def.scaleDef[3] = {5, 4, 11};
    def.scaleDef[4] = {2, 0, 50}; // incomplete: takes no part
    KaTrafo3d trafo;
    ASSERT_TRUE(trafo.CalcByLocalSystem(def, &site, 0, 0.05));
    // The deviating entry takes part in the mean, which is about 2.0667. It is reported, but it
    // neither leaves the mean nor makes the calculation fail.
    const double mean = (2 + 2 + 2.2) / 3;
    EXPECT_NEAR(trafo.GetScale(), mean, 1e-12);
    EXPECT_EQ(trafo.GetStatus(), Trafo3DScaleDeviates);
    EXPECT_EQ(trafo.GetDeviatingIndex(), 3);
    // Errors are the scaled distance minus the required one, and percentages refer to the required
    // one. The 5 m become 10.333, which is 3.3 percent above 10 and 6.1 percent below 11. With
    // 0.05 only the second is flagged, so the limit is relative: the 0.333 m alone would exceed
    // it.
    const struct {
        bool deviates;
        double distanceError, percentError;
    } expected[] = {
        {false, 5 * mean - 10, (5 * mean - 10) * 10},
        {false, 5 * mean - 10, (5 * mean - 10) * 10},
        {false, 0, 0},
        {true, 5 * mean - 11, (5 * mean - 11) / 11 * 100},
        {false, 0, 0},
    };
    for (int j = 0; j < Def::kNScale; ++j) {
        EXPECT_EQ(trafo.GetScaleCheck(j).deviates, expected[j].deviates) << j;
        EXPECT_NEAR(trafo.GetScaleCheck(j).distanceError, expected[j].distanceError, 1e-12) << j;
        EXPECT_NEAR(trafo.GetScaleCheck(j).percentError, expected[j].percentError, 1e-10) << j;
    }

    // A given scale is taken as it is; without a complete scale definition status 6 remains.
    Def unscaled = Defined(Def::kAxisX, Def::kPlaneXY);
    // The same object is used again, so index -1 and the cleared flag of entry 3 also show that
    // results of the earlier call do not remain.
    ASSERT_TRUE(trafo.CalcByLocalSystem(unscaled, &site, 3, 0.05));
    EXPECT_EQ(trafo.GetScale(), 3);
    EXPECT_EQ(trafo.GetStatus(), Trafo3DNoScaleDefinition);
    EXPECT_EQ(trafo.GetDeviatingIndex(), -1);
    EXPECT_FALSE(trafo.GetScaleCheck(3).deviates);
}

// A definition that does not fix a system is refused, and the transformation stays as it was.
TEST(KaTrafo3dLocalSystem, RefusedDefinitionsLeaveTheTransformation)
{
    KaPointList site = Site();
    site.Add(new KaPoint(6, 10, 0, 0)); // where point 2 is
    site.Add(new KaPoint(7, 20, 0, 0)); // on the line through points 1 and 2
    // The ids in the degenerate rows all differ, except for the row with the wrong axis mode,
    // which leaves them alone. Points 6 and 7 therefore have to be recognised by their
    // coordinates: 6 coincides with 2, and 7 gives no plane together with 1 and 2.
    const struct {
        const char* name;
        std::function<void(Def&)> change;
        double scale;
        eTrafo3DStatus status;
    } cases[] = {
        {"two points only", [](Def& d) { d.planePoint = 0; }, 1, Trafo3DPointMissing},
        {"no scale at all", [](Def&) {}, 0, Trafo3DScaleUndefined},
        {"scale point missing", [](Def& d) { d.scaleDef[0] = {4, 99, 3}; }, 1, Trafo3DPointMissing},
        {"plane point on the axis", [](Def& d) { d.planePoint = 7; }, 1, Trafo3DDegenerate},
        {"plane point where the axis point is", [](Def& d) { d.planePoint = 6; }, 1, Trafo3DDegenerate},
        {"axis point where the origin is", [](Def& d) {
             d.axisPoint = 6;
             d.origin = 2;
         }, 1, Trafo3DDegenerate},
        {"axis mode outside X, Y, Z", [](Def& d) { d.axisMode = 7; }, 1, Trafo3DDegenerate},
    };
    for (const auto& c : cases) {
        KaTrafo3d trafo;
        Def good = Defined(Def::kAxisX, Def::kPlaneXY);
        // A valid transformation with scale 2 comes first, so that keeping the old matrix differs
        // from resetting it.
        ASSERT_TRUE(trafo.CalcByLocalSystem(good, &site, 2, 0.01));
        const Eigen::MatrixXd before = AsEigen(trafo.GetAsMatrix());
        Def def = good;
        c.change(def);
        EXPECT_FALSE(trafo.CalcByLocalSystem(def, &site, c.scale, 0.01)) << c.name;
        EXPECT_EQ(trafo.GetStatus(), c.status) << c.name;
        // Compared exactly, without a tolerance. A refusal may change the status, never the
        // matrix.
        EXPECT_EQ(AsEigen(trafo.GetAsMatrix()), before) << c.name;
    }
    Def def = Defined(Def::kAxisX, Def::kPlaneXY);
    KaTrafo3d trafo;
    EXPECT_FALSE(trafo.CalcByLocalSystem(def, nullptr, 1, 0.01));
    // Without a list the status is Trafo3DScaleUndefined although a scale of 1 is given.
    EXPECT_EQ(trafo.GetStatus(), Trafo3DScaleUndefined);
}

} // namespace
