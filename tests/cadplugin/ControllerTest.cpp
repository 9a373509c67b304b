// The controller with messages handed to its endpoint in-process: typed points, drawn point lists with their
// labels, the reactor's pending points, the UCS from a plane, the reflector height and the start of the main
// program when it is absent.

#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/AcDbPoint.h"
#include "cadhost/AcEditor.h"
#include "cadhost/AcedFunctions.h"
#include "cadplugin/KaDrawPointList.h"
#include "cadplugin/KaVemoAutoCad.h"
#include "core/util/KaCLocale.h"
#include "platform/Registry.h"
#include "tests/cadhost/TestCommand.h"
#include "tests/cadplugin/PluginFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeKaVemoProcess.h"
#include "tests/vemotools/RecordingSpawner.h"
#include "vemotools/cad/KaCadPointTextFormater.h"
#include "vemotools/ipc/KaIpcMessageId.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Of the flags, bit 1 decides whether a point counts as selected: 1 and 1 | 2 do, the default 0
// does not.
KaPoint Point(unsigned int id, double x, double y, double z, const wchar_t* name = L"", int flags = 0)
{
    KaPoint point(id, x, y, z);
    point.SetName(name);
    point.SetFlag(flags);
    return point;
}

KaPointList List(std::initializer_list<KaPoint> points)
{
    KaPointList list;
    for (const KaPoint& point : points)
        list.Add(point);
    return list;
}

// A stamp of one or more labels, made the current one of an active database.
void UseStamp(KaCadPointStempelDatabase& stamps, std::vector<KaCadPointStempelElement> elements)
{
    KaCadPointStempel stamp;
    stamp.name = L"Nummer";
    stamp.elements = std::move(elements);
    stamps.AddStempel(stamp);
    // The stamp just added is the last one, so its index is the size less one. On a database that
    // already holds one stamp the new one gets index 1; a fixed 0 would leave the old stamp
    // current.
    stamps.SetSelStempel(static_cast<int>(stamps.GetStempelObjects().size() - 1));
    stamps.SetActive(true);
}

// An empty layer and a height of 0 mean that the label takes the drawing's values. The offsets are
// added to the point's position.
KaCadPointStempelElement Label(const wchar_t* tokens, const wchar_t* layer = L"", double height = 0, double dx = 0,
                               double dy = 0)
{
    KaCadPointStempelElement element;
    element.sequence.SetTokenText(tokens);
    element.layer = layer;
    element.textHeight = height;
    element.offsetX = dx;
    element.offsetY = dy;
    return element;
}

// The z axis is computed as x cross y, so the system is right-handed if x and y are perpendicular
// unit vectors. For x = (1,0,0) and y = (0,0,1) it is (0,-1,0). A failed assertion leaves this
// helper only, not the calling test.
void SetUcs(const AcGePoint3d& origin, const AcGeVector3d& x, const AcGeVector3d& y)
{
    AcGeMatrix3d ucs;
    ucs.setCoordSystem(origin, x, y, x.crossProduct(y));
    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
}

// Adds nothing to PluginTest; it only gives these tests a suite name of their own.
class ControllerTest : public PluginTest {};

TEST_F(ControllerTest, ReceivedPointsAreTypedInUserCoordinates)
{
    // Whether z is typed depends on its size in the UCS: 5e-11 counts as flat and is left out,
    // 1e-10 is typed although it prints as 0.000000. In the last row z is 4 - 4 = 0, so a point at
    // height 4 is typed with two coordinates.
    const struct {
        KaPoint point;
        AcGePoint3d ucsOrigin;
        std::wstring typed;
    } cases[] = {
        {Point(1, 1, 2, 5e-11), {0, 0, 0}, L"1.000000,2.000000"},
        {Point(2, 1, 2, 1e-10), {0, 0, 0}, L"1.000000,2.000000,0.000000"},
        {Point(3, 11, 2, 3), {10, 0, 0}, L"1.000000,2.000000,3.000000"},
        {Point(4, -1234.5678, 0.1, -7), {0, 0, 0}, L"-1234.567800,0.100000,-7.000000"},
        {Point(5, 10, 0, 4), {10, 0, 4}, L"0.000000,0.000000"}, // flat in the UCS
    };
    for (const auto& c : cases) {
        // Set for every row, because the UCS outlasts a command: the fourth row would otherwise
        // still be shifted by the third row's origin, giving x = -1244.5678.
        SetUcs(c.ucsOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
        // A point is typed only while a command runs; at the bare prompt it would be drawn
        // instead.
        InCommand([&] {
            ASSERT_TRUE(Deliver(KaIpcPoint, KaIpcCodec::Encode(c.point)));
            EXPECT_THAT(TakeTyped(), ElementsAre(c.typed)) << c.point.GetId();
        });
    }
    EXPECT_TRUE(Entities<AcDbPoint>().empty());
}

// At the command prompt no command takes a point: it goes into the drawing as the points of a list do, with the
// current stamp's label, in world coordinates whatever the UCS; nothing is typed, nothing left pending.
TEST_F(ControllerTest, APointAtTheCommandPromptIsDrawnNotTyped)
{
    // The reactor is used below without a null check, so the plugin has to be started first.
    StartPlugin();
    UseStamp(Controller().StampDatabase(), {Label(L"{NR}")});
    // With the origin at x = 10 the point has x = 1 in the UCS. The entity must still lie at 11,
    // which shows that no conversion took place.
    SetUcs({10, 0, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
    ASSERT_TRUE(Deliver(KaIpcPoint, KaIpcCodec::Encode(Point(7, 11, 2, 3))));
    EXPECT_THAT(TakeTyped(), IsEmpty());
    EXPECT_EQ(KasoPointTransferReactor::Installed()->Pending().Count(), 0);
    const std::vector<const AcDbPoint*> points = Entities<AcDbPoint>();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(points[0]->position().isEqualTo({11, 2, 3}));
    const std::vector<const AcDbMText*> labels = Entities<AcDbMText>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(std::wstring(labels[0]->contents()), L"7");
    // An empty line at the prompt flushes out leftovers: coordinates still waiting as typed input
    // would be read as a command name and reported as unknown.
    session.Execute({L""});
    EXPECT_THAT(session.Transcript(), Not(HasSubstr(L"Unknown command")));
}

TEST_F(ControllerTest, TypedPointsKeepTheirDecimalPointUnderAGermanLocale)
{
    const KaCLocale german(LC_NUMERIC, "de_DE.UTF-8");
    // Tests the effect of the locale instead of its name: with a decimal comma "1,5" reads as 1.5,
    // otherwise strtod stops at the comma and returns 1.
    if (std::strtod("1,5", nullptr) != 1.5)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing";
    InCommand([&] {
        ASSERT_TRUE(Deliver(KaIpcPoint, KaIpcCodec::Encode(Point(1, 1.5, 2.25, 3))));
        // The comma separates the coordinates, so a decimal comma would turn three numbers into
        // six.
        EXPECT_THAT(TakeTyped(), ElementsAre(L"1.500000,2.250000,3.000000"));
    });
}

TEST_F(ControllerTest, MalformedPayloadsAreRefusedAndChangeNothing)
{
    // A valid point is encoded first and then loses its last three bytes, so its beginning is
    // well-formed and only the length gives it away.
    std::vector<unsigned char> cut = *KaIpcCodec::Encode(Point(1, 1, 2, 3, L"Türe"));
    cut.resize(cut.size() - 3);
    const KaIpcCodec::Bytes shortHeight{0, 0, 0, 0, 0, 0, 0xF8};
    EXPECT_FALSE(Deliver(KaIpcPoint, cut));
    EXPECT_FALSE(Deliver(KaIpcReflHeight, shortHeight));
    // A station consists of four doubles, 32 bytes; this payload is one byte short.
    EXPECT_FALSE(Deliver(KaIpcStation, KaIpcCodec::Bytes(31, 0)));
    EXPECT_THAT(TakeTyped(), IsEmpty());
    EXPECT_TRUE(Entities<AcDbEntity>().empty());
    // The height is still 0, so the refused message left no partial value in the endpoint.
    EXPECT_EQ(Controller().Endpoint().GetRecReflHeight(), 0);
}

TEST_F(ControllerTest, PointListsAreDrawnAllOrOnlyTheSelectedOnes)
{
    StartPlugin();
    // A and C carry the selection bit, B does not. The second bit on C shows that the bit is
    // tested by itself and the flags are not compared with 1.
    const KaPointList list =
        List({Point(1, 1, 0, 0, L"A", 1), Point(2, 2, 0, 0, L"B"), Point(3, 3, 0, 0, L"C", 1 | 2)});
    // Reads the whole drawing, so the results of successive deliveries add up.
    auto drawnXs = [&] {
        std::vector<double> xs;
        for (const AcDbPoint* point : Entities<AcDbPoint>())
            xs.push_back(point->position().x);
        return xs;
    };

    ASSERT_TRUE(Deliver(KaIpcPointList, KaIpcCodec::Encode(list)));
    EXPECT_THAT(drawnXs(), ElementsAre(1, 2, 3));
    // After drawing, the number of points drawn is written on a line of its own.
    EXPECT_THAT(session.Transcript(), HasSubstr(L"\n3\n"));

    // The answer "Selektierte" holds for every list until the command is used again; the request itself finds
    // no main program here.
    session.Execute({L"KavHoleCoo", L"Selektierte"});
    EXPECT_TRUE(Controller().SelectedOnly());
    ASSERT_TRUE(Deliver(KaIpcPointList, KaIpcCodec::Encode(list)));
    ASSERT_TRUE(Deliver(KaIpcPointList, KaIpcCodec::Encode(list)));
    // Three points from the first delivery, then 1 and 3 twice over, as B is passed over both
    // times.
    EXPECT_THAT(drawnXs(), ElementsAre(1, 2, 3, 1, 3, 1, 3));

    session.Execute({L"KavHoleCoo", L"^C"}); // cancelled: the setting stays
    EXPECT_TRUE(Controller().SelectedOnly());
    session.Execute({L"_KavExportCooToAcad", L""}); // Enter picks "Alle"
    EXPECT_FALSE(Controller().SelectedOnly());
}

TEST_F(ControllerTest, DrawingStopsAtTheFirstPointThatCannotBeAppended)
{
    const KaPointList list = List({Point(1, 1, 0, 0), Point(2, 2, 0, 0)});
    // A null list is allowed and counts as nothing drawn.
    EXPECT_EQ(KaDrawPointList(nullptr, Controller().StampDatabase(), false), 0u);
    session.Database()->setFailAppends(true);
    // The result is the number of points that got into the drawing, so a failure at the first one
    // gives 0.
    EXPECT_EQ(KaDrawPointList(&list, Controller().StampDatabase(), false), 0u);
    session.Database()->setFailAppends(false);
    EXPECT_TRUE(Entities<AcDbEntity>().empty());
    // The same list goes in completely once appending works, so the failed attempt left nothing
    // behind that stands in the way.
    EXPECT_EQ(KaDrawPointList(&list, Controller().StampDatabase(), false), 2u);
    // Covers the failed attempt as well: an object left open there would still be listed here.
    EXPECT_TRUE(session.Database()->openObjects().empty());
}

TEST_F(ControllerTest, LabelsOfTheCurrentStampShowUserCoordinates)
{
    KaCadPointStempelDatabase& stamps = Controller().StampDatabase();
    // The first label has its own layer, height and offset, the second relies on the defaults, the
    // third has no text. {NL} becomes \P, the line break of multi-line text, and {Z:2} rounds
    // 3.456 to 3.46.
    UseStamp(stamps, {Label(L"{NR}{NL}H {Z:2}", L"Punktnummern", 0.5, 0.1, 0.2), Label(L"{NAME}"), Label(L"")});
    SetUcs({10, 0, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
    const KaPointList list = List({Point(7, 11, 2, 3.456, L"Türe")});

    EXPECT_EQ(KaDrawPointList(&list, stamps, false), 1u);
    const auto labels = Entities<AcDbMText>();
    ASSERT_EQ(labels.size(), 2u); // the empty label adds nothing
    EXPECT_EQ(std::wstring(labels[0]->contents()), L"7\\PH 3.46");
    // The point's world position plus the offset: 11 + 0.1 and 2 + 0.2, with z unchanged. The UCS
    // is only shifted, not turned, so the offset has the same direction in both systems.
    EXPECT_TRUE(labels[0]->location().isEqualTo({11.1, 2.2, 3.456}));
    EXPECT_EQ(labels[0]->textHeight(), 0.5);
    EXPECT_EQ(labels[0]->layerName(), L"Punktnummern");
    EXPECT_EQ(labels[0]->textStyle(), session.Database()->textstyle());
    EXPECT_EQ(std::wstring(labels[1]->contents()), L"Türe");
    // Without a layer and a height of its own, the label lies on layer 0 and takes the database's
    // current text size.
    EXPECT_EQ(labels[1]->layerName(), L"0");
    EXPECT_EQ(labels[1]->textHeight(), session.Database()->textsize());
    // A layer that the drawing does not have is created on the way, and the command line says so.
    EXPECT_THAT(session.Transcript(), HasSubstr(L"KASOPLANUM: Create Layer: Punktnummern\n"));

    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, labels[0]->layerId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->color().colorIndex(), 6);
    // An object opened by id has to be closed by whoever opened it.
    layer->close();

    // Coordinates of a label follow the UCS.
    UseStamp(stamps, {Label(L"{X:1}/{Y:1}/{Z:1}")});
    KaDrawPointList(&list, stamps, false);
    // The text shows UCS values, x = 11 - 10 = 1.0, while the label itself lies at world
    // coordinates. back() is the newest label, since those of the first run are still in the
    // drawing.
    EXPECT_EQ(std::wstring(Entities<AcDbMText>().back()->contents()), L"1.0/2.0/3.5");

    // An inactive database draws points only.
    stamps.SetActive(false);
    const std::size_t before = Entities<AcDbMText>().size();
    // The drawing already holds labels, so the count before and after is compared, not a count of
    // zero.
    KaDrawPointList(&list, stamps, false);
    EXPECT_EQ(Entities<AcDbMText>().size(), before);
}

TEST_F(ControllerTest, LabelsLieInTheUcsOrFaceTheView)
{
    SetUcs({0, 0, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kZAxis); // a wall: z axis along -y
    // Looks straight down with the world's x axis pointing up on the screen. To the right is then
    // -y, so text that faces the view is turned by -90 degrees about z.
    session.View().View().setView({0, 0, 10}, {0, 0, 0}, {1, 0, 0}, 10, 10);
    const struct {
        bool inUcs, facesView;
        AcGeVector3d normal;
        double rotation;
    } cases[] = {
        {true, true, {0, -1, 0}, 0},             // the first option wins
        {false, true, {0, 0, 1}, -std::numbers::pi / 2},
        {false, false, {0, -1, 0}, 0},           // neither: in the UCS too
    };
    for (const auto& c : cases) {
        KaCadPointTextFormater options;
        options.SetTextInUcs(c.inUcs);
        options.SetTextFacesView(c.facesView);
        // KaDrawPointList is not given the options, so they have to be saved before it runs.
        ASSERT_TRUE(options.SaveOptions());
        KaCadPointStempelDatabase stamps;
        UseStamp(stamps, {Label(L"{NR}")});
        const KaPointList list = List({Point(1, 0, 0, 0)});
        KaDrawPointList(&list, stamps, false);
        const AcDbMText* label = Entities<AcDbMText>().back();
        EXPECT_TRUE(label->normal().isEqualTo(c.normal, AcGeTol(1e-9, 1e-9))) << c.inUcs << c.facesView;
        // An angle may come back with a full turn added. remainder folds the difference into -pi
        // to pi, so 3/2 pi and -1/2 pi count as equal: they differ by 2 pi, which leaves 0.
        EXPECT_NEAR(std::remainder(label->rotation() - c.rotation, 2 * std::numbers::pi), 0, 1e-9);
    }
}

// Points received while a command runs wait for its end: drawn when it ended or was cancelled, dropped when it
// failed; with the stamp database inactive none wait.
TEST_F(ControllerTest, PendingPointsAreDrawnWhenTheCommandIsOver)
{
    enum class End { Normal, Cancel, Fail };
    const struct {
        bool active;
        End end;
        std::size_t points;
    } cases[] = {
        {true, End::Normal, 1}, {true, End::Cancel, 1}, {true, End::Fail, 0}, {false, End::Normal, 0},
    };
    StartPlugin();
    for (const auto& c : cases) {
        session.Database()->setFailAppends(false);
        // A new drawing for every row, so the counts below belong to that row alone.
        session.SetDatabase(std::make_unique<AcDbDatabase>());
        KaCadPointStempelDatabase& stamps = Controller().StampDatabase();
        // stamps refers to the controller's own database, so this clears the stamp and the active
        // state left by the row before. The inactive last row depends on it.
        stamps = KaCadPointStempelDatabase();
        if (c.active)
            UseStamp(stamps, {Label(L"{NR}")});
        TestCommand command(0, L"Messen", L"Messen", [&] {
            ASSERT_TRUE(Deliver(KaIpcPoint, KaIpcCodec::Encode(Point(5, 1, 2, 3))));
            ads_point typed;
            acedGetPoint(nullptr, L"Punkt: ", typed); // takes the typed point
            // Only in this case does a second prompt wait for input, and it receives the ^C of the
            // script. In the other rows the command is over by then and ^C arrives at the command
            // prompt.
            if (c.end == End::Cancel)
                acedGetPoint(nullptr, L"Punkt: ", typed);
            if (c.end == End::Fail)
                throw std::runtime_error("measuring failed");
        });
        session.Execute({L"Messen", L"^C"});
        // The stamp has one label, so a drawn point brings exactly one text and both counts have
        // the same expected value.
        EXPECT_EQ(Entities<AcDbPoint>().size(), c.points) << int(c.end) << c.active;
        EXPECT_EQ(Entities<AcDbMText>().size(), c.points) << int(c.end) << c.active;
        ASSERT_NE(KasoPointTransferReactor::Installed(), nullptr);
        // Nothing may stay pending in any of the cases, or the point would turn up after a later
        // command.
        EXPECT_EQ(KasoPointTransferReactor::Installed()->Pending().Count(), 0);
    }
}

TEST_F(ControllerTest, PointNumberCommandDropsPendingPoints)
{
    StartPlugin();
    UseStamp(Controller().StampDatabase(), {Label(L"{NR}")});
    // The point comes as the command starts, typed into it and pending.
    std::optional<std::size_t> pending;
    struct AtStart : AcEditorReactor {
        std::function<void()> started;
        // The function is taken out before it is called, so it serves a single command start; a
        // second start would call an empty function, which throws.
        void commandWillStart(const ACHAR*) override { std::exchange(started, nullptr)(); }
    } atStart;
    atStart.started = [&] {
        Deliver(KaIpcPoint, KaIpcCodec::Encode(Point(5, 1, 2, 3)));
        // Takes the typed coordinates away again, so that the starting command does not read them
        // as its input.
        TakeTyped();
        pending = KasoPointTransferReactor::Installed()->Pending().Count();
    };
    // atStart is a local object, so it is removed again below, before it goes out of scope.
    acedEditor->addReactor(&atStart);
    session.Execute({L"KavPunktNummerEIN"});
    acedEditor->removeReactor(&atStart);
    // The optional tells two failures apart: empty means that the reactor was not called, 0 that
    // the point was not pending. Without this check an empty list at the end would prove little.
    EXPECT_EQ(pending, std::optional<std::size_t>(1));
    EXPECT_EQ(KasoPointTransferReactor::Installed()->Pending().Count(), 0);
    EXPECT_TRUE(Entities<AcDbPoint>().empty());
}

TEST_F(ControllerTest, PlaneSetsTheUcsAndAPlaneWithoutNormalDoesNot)
{
    KaPlane plane;
    plane.C() = 1;
    // The plane is z - 5 = 0. Its point nearest to the world origin, (0,0,5), becomes the origin
    // of the UCS.
    plane.D() = -5;
    ASSERT_TRUE(Deliver(KaIpcPlane, KaIpcCodec::Encode(plane)));
    // Starts with values that differ from the expected ones, so an origin that was not filled in
    // is noticed.
    AcGePoint3d origin(9, 9, 9);
    AcGeVector3d x, y, z;
    AcGeMatrix3d ucs;
    acedGetCurrentUCS(ucs);
    ucs.getCoordSystem(origin, x, y, z);
    EXPECT_TRUE(origin.isEqualTo({0, 0, 5}));
    EXPECT_EQ(session.Transcript(), L"UCS set\n");

    KaPlane empty;
    empty.D() = 1;
    session.Output().ClearTranscript();
    // Delivery succeeds because the payload is well-formed; the plane is refused for its content.
    // Only a payload that cannot be decoded makes Deliver return false.
    ASSERT_TRUE(Deliver(KaIpcPlane, KaIpcCodec::Encode(empty)));
    AcGeMatrix3d after;
    acedGetCurrentUCS(after);
    EXPECT_TRUE(after.isEqualTo(ucs));
    EXPECT_EQ(session.Transcript(), L"\nFehler: KaVemo hat eine ungültige Ebene gesendet; das BKS bleibt, wie es ist.\n");
}

// Values from the main program are held to what typed ones must be: finite, coordinates within 1e9 m, a
// reflector height within 10 m of the point. A refused value is told once on the command line and becomes
// nothing: no typed point, no pending point, no entity, no UCS, no station, no height shown.
TEST_F(ControllerTest, ValuesFromTheMainProgramAreCheckedLikeTypedOnes)
{
    StartPlugin();
    UseStamp(Controller().StampDatabase(), {Label(L"{NR}")}); // a point taken would wait to be labelled
    std::vector<double> shown;
    Controller().SetReflHeightView([&](double metres) { shown.push_back(metres); });
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto plane = [](double a, double b, double c, double d) {
        KaPlane p;
        p.A() = a;
        p.B() = b;
        p.C() = c;
        p.D() = d;
        return KaIpcCodec::Encode(p);
    };
    // The fourth value stays at a plain 1.6, so a refusal can only come from the coordinates.
    auto station = [](double x, double y, double z) { return KaIpcCodec::Encode(KaVemoIpcStationPoint{x, y, z, 1.6}); };
    const std::wstring badPlane = L"\nFehler: KaVemo hat eine ungültige Ebene gesendet; das BKS bleibt, wie es ist.\n";
    // The values lie outside in different ways: not a number, infinite, or finite but too large.
    // The plane 2z - 4e9 = 0 lies at z = 2e9, twice the limit, and 10.5 and -10.25 are just beyond
    // 10 m on either side.
    const struct {
        const char* name;
        std::uint32_t id;
        std::optional<KaIpcCodec::Bytes> payload;
        std::wstring told;
    } cases[] = {
        {"point not a number", KaIpcPoint, KaIpcCodec::Encode(Point(7, nan, 2, 3)),
         L"\nFehler: KaVemo hat einen ungültigen Punkt gesendet (Nr. 7: nan, 2, 3); er wird nicht übernommen.\n"},
        {"point infinite", KaIpcPoint, KaIpcCodec::Encode(Point(8, 1, -inf, 3)),
         L"\nFehler: KaVemo hat einen ungültigen Punkt gesendet (Nr. 8: 1, -inf, 3); er wird nicht übernommen.\n"},
        {"point out of range", KaIpcPoint, KaIpcCodec::Encode(Point(9, 1, 2, 1.5e9)),
         L"\nFehler: KaVemo hat einen ungültigen Punkt gesendet (Nr. 9: 1, 2, 1500000000); er wird nicht "
         L"übernommen.\n"},
        {"plane not a number", KaIpcPlane, plane(0, 0, 1, nan), badPlane},
        {"plane with an infinite normal", KaIpcPlane, plane(inf, 0, 1, 0), badPlane},
        {"plane without normal", KaIpcPlane, plane(0, 0, 0, 1), badPlane},
        {"plane out of range", KaIpcPlane, plane(0, 0, 2, -4e9), badPlane},
        {"station not a number", KaIpcStation, station(1, nan, 0),
         L"\nFehler: KaVemo hat einen ungültigen Standpunkt gesendet (1, nan, 0); er wird nicht übernommen.\n"},
        {"station out of range", KaIpcStation, station(-2e9, 0, 0),
         L"\nFehler: KaVemo hat einen ungültigen Standpunkt gesendet (-2000000000, 0, 0); er wird nicht "
         L"übernommen.\n"},
        {"height not a number", KaIpcReflHeight, KaIpcCodec::EncodeReflHeight(nan),
         L"\nFehler: KaVemo hat eine ungültige Reflektorhöhe gesendet (nan); erlaubt sind -10 bis 10 m.\n"},
        {"height infinite", KaIpcReflHeight, KaIpcCodec::EncodeReflHeight(-inf),
         L"\nFehler: KaVemo hat eine ungültige Reflektorhöhe gesendet (-inf); erlaubt sind -10 bis 10 m.\n"},
        {"height out of range", KaIpcReflHeight, KaIpcCodec::EncodeReflHeight(10.5),
         L"\nFehler: KaVemo hat eine ungültige Reflektorhöhe gesendet (10.5); erlaubt sind -10 bis 10 m.\n"},
        {"height too far below the point", KaIpcReflHeight, KaIpcCodec::EncodeReflHeight(-10.25),
         L"\nFehler: KaVemo hat eine ungültige Reflektorhöhe gesendet (-10.25); erlaubt sind -10 bis 10 m.\n"},
    };
    // Kept from before the loop: comparing with it after each case also shows a change that an
    // earlier case would have left behind.
    AcGeMatrix3d ucs;
    acedGetCurrentUCS(ucs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.Output().ClearTranscript();
        ASSERT_TRUE(Deliver(c.id, c.payload));
        // The whole transcript is compared, so a second message for the same value would fail too.
        EXPECT_EQ(session.Transcript(), c.told);
        EXPECT_THAT(TakeTyped(), IsEmpty());
        EXPECT_EQ(KasoPointTransferReactor::Installed()->Pending().Count(), 0);
        AcGeMatrix3d after;
        acedGetCurrentUCS(after);
        EXPECT_TRUE(after.isEqualTo(ucs));
    }
    EXPECT_TRUE(shown.empty());
    // Has to come before the edge values: the point taken there waits for its label and may be
    // drawn once its command ends.
    EXPECT_TRUE(Entities<AcDbEntity>().empty());

    // At the edges of the ranges they are taken, without a word.
    InCommand([&] {
        session.Output().ClearTranscript();
        // Both ends of the range belong to it: exactly -1e9 and 1e9 are accepted.
        ASSERT_TRUE(Deliver(KaIpcPoint, KaIpcCodec::Encode(Point(10, -1e9, 0, 1e9))));
        EXPECT_THAT(TakeTyped(), ElementsAre(L"-1000000000.000000,0.000000,1000000000.000000"));
        EXPECT_EQ(session.Transcript(), L"");
    });
    session.Output().ClearTranscript();
    // -10 and 10 are the limits themselves. The 0 between them shows that a height of zero is
    // passed on like any other value.
    ASSERT_TRUE(Deliver(KaIpcReflHeight, KaIpcCodec::EncodeReflHeight(-10)));
    ASSERT_TRUE(Deliver(KaIpcReflHeight, KaIpcCodec::EncodeReflHeight(0)));
    ASSERT_TRUE(Deliver(KaIpcReflHeight, KaIpcCodec::EncodeReflHeight(10)));
    EXPECT_THAT(shown, ElementsAre(-10, 0, 10));
    EXPECT_EQ(session.Transcript(), L"");
}

// A station refused inside the station request is told once; the request then has no station.
TEST_F(ControllerTest, AStationRefusedInItsRequestIsToldOnce)
{
    StartPlugin();
    testsupport::FakeKaVemoProcess main({"--station", "nan,18,1.5,1.6"});
    // The process has to listen before Reconnect is called, otherwise there is nobody to connect
    // to.
    ASSERT_TRUE(main.WaitUntilListening());
    Controller().Reconnect();
    // Cleared after connecting, so that the comparison below starts with the echo of the command.
    session.Output().ClearTranscript();
    session.Execute({L"(KavGetStation)"});
    // The refusal is the only error before nil; the general message that no station was received
    // does not follow it.
    EXPECT_EQ(session.Transcript(),
              L"Command: (KavGetStation)\n\nFehler: KaVemo hat einen ungültigen Standpunkt gesendet (nan, 18, 1.5); "
              L"er wird nicht übernommen.\nnil\nCommand: \n");
}

// The points of a list that are out of range are told together, by number (ten at most), and left out; the
// others are drawn.
TEST_F(ControllerTest, PointsOfAListOutOfRangeAreToldAndLeftOut)
{
    StartPlugin();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Point 2 fails for its x, which is not a number, and point 4 for its y of 2e9, so one bad
    // coordinate is enough.
    KaPointList list = List({Point(1, 1, 0, 0), Point(2, nan, 0, 0), Point(3, 3, 0, 0), Point(4, 0, 2e9, 0)});
    session.Output().ClearTranscript();
    ASSERT_TRUE(Deliver(KaIpcPointList, KaIpcCodec::Encode(list)));
    std::vector<double> xs;
    for (const AcDbPoint* point : Entities<AcDbPoint>())
        xs.push_back(point->position().x);
    EXPECT_THAT(xs, ElementsAre(1, 3));
    // The message names the points by their own numbers, not by their place in the list. The 2
    // after it counts the points drawn: 4 - 2.
    EXPECT_EQ(session.Transcript(), L"\nFehler: 2 Punkte von KaVemo haben ungültige Koordinaten und werden nicht "
                                    L"gezeichnet (Nr. 2, 4).\n\n2\n");

    // Adds the twelve numbers 10 to 21. With 2 and 4 that makes 14 refused points: the message
    // gives the full count but stops after the tenth number, 17, and ends with dots.
    for (unsigned int id = 10; id < 22; ++id)
        list.Add(Point(id, 0, 0, nan));
    session.Output().ClearTranscript();
    ASSERT_TRUE(Deliver(KaIpcPointList, KaIpcCodec::Encode(list)));
    EXPECT_EQ(session.Transcript(), L"\nFehler: 14 Punkte von KaVemo haben ungültige Koordinaten und werden nicht "
                                    L"gezeichnet (Nr. 2, 4, 10, 11, 12, 13, 14, 15, 16, 17, ...).\n\n2\n");

    // One point is told in the singular.
    session.Output().ClearTranscript();
    // A fresh list with one good and one bad point, so one is drawn and one is told.
    ASSERT_TRUE(Deliver(KaIpcPointList, KaIpcCodec::Encode(List({Point(5, 1, 0, 0), Point(6, nan, 0, 0)}))));
    EXPECT_EQ(session.Transcript(), L"\nFehler: Ein Punkt von KaVemo hat ungültige Koordinaten und wird nicht "
                                    L"gezeichnet (Nr. 6).\n\n1\n");
}

// A height shown must not go back to the main program, which would send it again.
TEST_F(ControllerTest, ReceivedReflectorHeightIsShownAndNotSentBack)
{
    std::vector<double> shown;
    std::vector<bool> echoed;
    // The view calls SendReflHeight while the delivery is still running, and the result is kept to
    // show that the height did not go out.
    Controller().SetReflHeightView([&](double metres) {
        shown.push_back(metres);
        echoed.push_back(Controller().SendReflHeight(metres));
    });
    ASSERT_TRUE(Deliver(KaIpcReflHeight, KaIpcCodec::EncodeReflHeight(1.5)));
    EXPECT_THAT(shown, ElementsAre(1.5));
    EXPECT_THAT(echoed, ElementsAre(false));
}

// Picked points that find no main program start it: once, and again only after ten seconds.
TEST_F(ControllerTest, PickedPointsStartAnAbsentMainProgramOnceInTenSeconds)
{
    // Time stands under the test's control from here on, so the ten seconds pass without waiting.
    testsupport::FakeClock clock;
    ASSERT_TRUE(kaplat::Registry::SetText(KasoIpcComm::kProgramPathKey, KasoIpcComm::kProgramPathValue, "/opt/kavemo"));
    std::vector<std::string> started;
    // The spawner only records the path of what would be started; no process is run.
    Controller().Endpoint().SetSpawner(std::make_unique<ipctest::RecordingSpawner>(started));
    StartPlugin();

    session.Execute({L"KavSelPunkt", L"1,2,3", L"4,5,6", L""});
    // Two points were picked in one command, yet there is one start. The path is the registered
    // directory with the program's name added.
    EXPECT_THAT(started, ElementsAre("/opt/kavemo/KaVemo"));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"WCS: 1.000 2.000 3.000\n"));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"WCS: 4.000 5.000 6.000\n"));

    clock.Advance(std::chrono::seconds(9));
    session.Execute({L"KavSelPunkt", L"7,8,9", L"^C"});
    // After nine seconds the point still finds no main program, but the waiting time is not over,
    // so no second start follows.
    EXPECT_EQ(started.size(), 1u);
    // Now 11 seconds after the first start. The attempt at nine seconds did not begin the waiting
    // time anew, otherwise only two seconds would have passed and the next pick would start
    // nothing.
    clock.Advance(std::chrono::seconds(2));
    session.Execute({L"KavSelPunkt", L"7,8,9", L"^C"});
    EXPECT_EQ(started.size(), 2u);
}

// Without the main program the station request fails: a station stored before is not taken for the current one,
// the failure is said on the command line and the LISP function returns nil.
TEST_F(ControllerTest, WithoutTheMainProgramThereIsNoStation)
{
    StartPlugin();
    KaVemoIpcStationPoint station{100.5, 200.25, 300, 1.6};
    // The station is valid and is accepted, so there really is a stored one that could be mistaken
    // for the current one.
    ASSERT_TRUE(Deliver(KaIpcStation, KaIpcCodec::Encode(station)));
    // The request asks the main program anew and comes back empty when it gets no answer.
    EXPECT_FALSE(Controller().GetStationPoint());
    session.Execute({L"(KavGetStation)"});
    EXPECT_THAT(session.Transcript(), HasSubstr(L"KaVemo läuft nicht"));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Fehler: Kein Standpunkt von KaVemo erhalten!\nnil\n"));
}

// The commands that only talk to the main program say so when it does not run.
TEST_F(ControllerTest, CommandsForTheMainProgramSayWhenItDoesNotRun)
{
    StartPlugin();
    // One script per command. KavHoleCoo first asks which points are wanted, so it needs an Enter
    // before it turns to the main program.
    const std::vector<std::vector<std::wstring>> scripts = {
        {L"KavStarte"}, {L"KavHoleCoo", L""}, {L"KavSetzeBKS"}, {L"KavExportBlocks"}};
    for (const auto& script : scripts) {
        // Cleared for each script, otherwise the message of the first command would satisfy the
        // check for the ones after it.
        session.Output().ClearTranscript();
        session.Execute(script);
        EXPECT_THAT(session.Transcript(), HasSubstr(L"\nKaVemo läuft nicht: keine Verbindung zum Hauptprogramm.\n"))
            << wstring2string(script.front());
    }
}

} // namespace
