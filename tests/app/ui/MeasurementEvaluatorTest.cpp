// The measurement page's logic: numbering, the three modes, offsets, projection with its side test, code,
// the queue while no station is oriented.

#include "app/instrument/CVemoDriver.h"
#include "app/instrument/KaTheodolit.h"
#include "app/instrument/KaTheodolitMeasurement.h"
#include "app/project/KaVemoAppSettings.h"
#include "app/ui/measure/MeasurementEvaluator.h"
#include "core/geometry/KaPlane.h"
#include "core/geometry/KaPoint3d.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaTextCodec.h"
#include "drivers/common/VemoApi.h"
#include "platform/Beeper.h"
#include "tests/app/survey/SurveyTestSupport.h"
#include "tests/support/ScopedProcessLocale.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace survey_test;

KaPlane Plane(double a, double b, double c, double d)
{
    KaPlane plane;
    plane.A() = a;
    plane.B() = b;
    plane.C() = c;
    plane.D() = d;
    return plane;
}

// An instrument without driver or port, the evaluator on it, and what it hands to the project and the plug-in.
class Evaluator : public testing::Test {
protected:
    Evaluator()
    {
        m_previousBeeper = kaplat::Beeper::SetPlayer([this](int hz, int ms) {
            beeps.push_back(std::to_string(hz) + "/" + std::to_string(ms));
            return true;
        });
        settings.logFileName = folder.WidePath("log.csv");
        auto& hooks = evaluator.GetHooks();
        hooks.addToProject = [this](const KaPoint& point) {
            auto copy = std::make_unique<KaPoint>(point);
            if (copy->GetId() == 0)
                copy->SetId(project.GetFreeId(0));
            const unsigned id = copy->GetId();
            project.Add(copy.release());
            return id;
        };
        hooks.sendToCad = [this](const KaPoint& point) {
            cad.push_back(point);
            return drawingTakes;
        };
        hooks.tell = [this](const std::wstring& line) { told.push_back(line); };
        hooks.askKeepFarPoint = [this](const std::wstring& text) {
            questions.push_back(text);
            return keepFarPoint;
        };
        hooks.forward = [this](const KaTheodolitMeasurement& m) { forwarded.push_back(m.Record().pointNumber); };
        Orient(CVemoStandpunkt(L"S1", kTrueX, kTrueY, kTrueZ, kIh), kTruePhi);
    }
    ~Evaluator() override
    {
        instrument.Shutdown();
        kaplat::Beeper::SetPlayer(m_previousBeeper);
    }

    void Orient(const CVemoStandpunkt& station, double phi)
    {
        instrument.SetStation(station);
        instrument.SetOrientation(KaVemoOrientation(phi, 1, 0, true));
    }
    void Queue(std::uint32_t flags, double hz, double v, double d, std::int32_t number = 0, bool late = false,
               const char* name = "", std::uint32_t refused = 0)
    {
        auto* m = new KaTheodolitMeasurement;
        m->SetLate(late);
        std::strncpy(m->Record().pointName, name, sizeof m->Record().pointName - 1);
        m->Record().flags = flags;
        m->Record().hz = hz;
        m->Record().v = v;
        m->Record().slopeDistance = d;
        m->Record().pointNumber = number;
        m->Record().refusedFields = refused;
        instrument.QueueMeasurement(m);
    }
    // Queues, evaluates and, when a point came out, handles it.
    std::optional<KaPoint> Measure(std::uint32_t flags, double hz, double v, double d, std::int32_t number = 0,
                                   bool late = false, const char* name = "")
    {
        Queue(flags, hz, v, d, number, late, name);
        KaPoint point;
        if (!evaluator.EvaluateMeasurement(point))
            return std::nullopt;
        evaluator.HandleMeasuredPoint(point);
        return point;
    }

    static constexpr std::uint32_t kAll = vemo::kHasPointNumber | vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance;

    ScopedTempFolder folder;
    KaVemoAppSettings settings;
    CVemoDriver driver;
    KaTheodolit instrument{&driver};
    MeasurementEvaluator evaluator{&instrument, &settings};
    kasotest::ScriptedMessageBoxes boxes;
    KaPointList project;
    std::vector<KaPoint> cad;
    std::vector<std::wstring> questions;
    std::vector<std::string> beeps;
    std::vector<std::int32_t> forwarded;
    std::vector<std::wstring> told; // lines for the message window
    bool keepFarPoint = true;
    bool drawingTakes = true;

private:
    kaplat::Beeper::Player m_previousBeeper;
};

// The line told when a drawing takes the points again counts the points it missed, one in the singular.
TEST(DrawingDelivery, TheMissedPointsAreCountedInWords)
{
    const struct {
        std::size_t missed;
        const wchar_t* told;
    } cases[] = {
        {1, L"Eine Zeichnung übernimmt die gemessenen Punkte wieder. Einen Punkt hat sie nicht erhalten; mit "
            L"\"KavHoleCoo\" holt sie die Punkte des Projekts."},
        {2, L"Eine Zeichnung übernimmt die gemessenen Punkte wieder. 2 Punkte hat sie nicht erhalten; mit "
            L"\"KavHoleCoo\" holt sie die Punkte des Projekts."},
    };
    for (const auto& c : cases) {
        KaDrawingDelivery delivery;
        for (std::size_t i = 0; i < c.missed; ++i)
            delivery.Sent(false);
        EXPECT_EQ(delivery.Sent(true), std::optional<std::wstring>(c.told)) << c.missed;
    }
}

TEST_F(Evaluator, PolarPointsOfTheWorkedExampleGoToTheProjectAndThePlugin)
{
    evaluator.GetFields().reflectorHeight = kReflector;
    for (const ControlPoint& p : kControlPoints) {
        const Observation o = ObserveControlPoint(p);
        const auto point = Measure(kAll, o.hz, o.v, o.d, static_cast<std::int32_t>(p.id));
        ASSERT_TRUE(point) << p.id;
        EXPECT_EQ(point->GetId(), p.id);
        EXPECT_NEAR(point->x, p.x, 1e-9);
        EXPECT_NEAR(point->y, p.y, 1e-9);
        EXPECT_NEAR(point->z, p.z, 1e-9);
    }
    EXPECT_EQ(project.Count(), 3);
    ASSERT_EQ(cad.size(), 3u);
    EXPECT_EQ(cad[1].GetId(), 2u);
    EXPECT_NEAR(cad[1].y, 260, 1e-9);
    EXPECT_EQ(beeps, (std::vector<std::string>(3, "1000/25")));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Point numbers: the instrument's or the page's running number.
TEST_F(Evaluator, NumbersTheMeasurements)
{
    struct Case {
        bool manual;
        unsigned field;
        std::vector<std::int32_t> instrumentNumbers; // 0: the record has none
        std::vector<unsigned> ids;                   // in the project
        unsigned fieldAfter;
    };
    const Case cases[] = {
        {true, 17, {5, 0, 9}, {17, 18, 19}, 20},
        {false, 17, {5, 9}, {5, 9}, 9},
        {false, 3, {0}, {1}, 1}, // no number: the project's next free id, which the field then shows
    };
    for (const Case& c : cases) {
        project.Destroy();
        evaluator.GetFields().manualId = c.manual;
        evaluator.GetFields().nextId = c.field;
        std::vector<unsigned> ids;
        for (const std::int32_t number : c.instrumentNumbers) {
            const std::uint32_t flags = number ? kAll : kAll & ~vemo::kHasPointNumber;
            ASSERT_TRUE(Measure(flags, 0.5, 1.5, 10, number));
            ids.push_back(cad.back().GetId());
        }
        EXPECT_EQ(ids, c.ids) << c.manual << " " << c.field;
        EXPECT_EQ(evaluator.GetFields().nextId, c.fieldAfter) << c.manual << " " << c.field;
    }
}

// The three modes against the worked examples; the messages of the cases that give no point: a value missing
// for the mode is named in the message window, a computation that fails comes in a box.
TEST_F(Evaluator, ComputesByTheSelectedMode)
{
    const KaPlane wallX10 = Plane(1, 0, 0, -10);
    const KaPlane wallX10Long = Plane(2, 0, 0, -20);
    const KaPlane floorZ5 = Plane(0, 0, 1, -5);
    const auto missing = [](const std::string& names) {
        return "Mit den gegebenen Messwerten kann die Berechnung nicht durchgeführt werden (es fehlt: " + names +
               "); es wurde kein Punkt gespeichert.";
    };
    const std::string cannot = "Mit den gegebenen Messwerten kann die Berechnung nicht durchgeführt werden.";
    const std::string error = "Bei der Berechnung ist ein Fehler aufgetreten.";
    struct Case {
        const char* name;
        int mode;
        const KaPlane* plane;
        bool plane2D;
        std::uint32_t flags;
        std::optional<KaPoint3d> expected;
        std::string box;  // empty: none
        std::string told; // the line in the message window, empty: none
        std::uint32_t refused = 0; // values the link did not take and told already
    };
    const Case cases[] = {
        {"polar", 0, nullptr, false, kAll, KaPoint3d(10, 0, 1.5), "", ""},
        {"polar without distance", 0, nullptr, false, kAll & ~vemo::kHasSlopeDistance, std::nullopt, "",
         missing("Schrägstrecke")},
        {"polar without Hz and distance", 0, nullptr, false, vemo::kHasV, std::nullopt, "",
         missing("Hz, Schrägstrecke")},
        {"polar, the distance told by the link", 0, nullptr, false, kAll & ~vemo::kHasSlopeDistance, std::nullopt, "",
         "", vemo::kHasSlopeDistance},
        {"polar, the distance told, Hz not sent", 0, nullptr, false, vemo::kHasV, std::nullopt, "",
         missing("Hz, Schrägstrecke"), vemo::kHasSlopeDistance},
        {"plane", 1, &wallX10, false, vemo::kHasHz | vemo::kHasV, KaPoint3d(10, 0, 1.5), "", ""},
        {"plane, any normal length", 1, &wallX10Long, false, vemo::kHasHz | vemo::kHasV, KaPoint3d(10, 0, 1.5), "", ""},
        {"plane, 2D", 1, &wallX10, true, kAll, KaPoint3d(0, 1.5, 0), "", ""},
        {"plane parallel to the ray", 1, &floorZ5, false, kAll, std::nullopt, error, ""},
        {"no plane selected", 1, nullptr, false, kAll, std::nullopt, "", missing("Schnittebene")},
        {"plane without V", 1, &wallX10, false, vemo::kHasHz, std::nullopt, "", missing("V")},
        {"forward intersection", 2, nullptr, false, kAll, std::nullopt, "", ""},
        {"no mode", 7, nullptr, false, kAll, std::nullopt, "", cannot},
    };
    // Worked example F: a horizontal sight along the x axis from (0, 0, 0) with ih 1.5.
    Orient(CVemoStandpunkt(L"F", 0, 0, 0, 1.5), 0);
    for (const Case& c : cases) {
        auto& fields = evaluator.GetFields();
        fields.mode = c.mode;
        fields.intersectionPlane = c.plane;
        fields.intersection2D = c.plane2D;
        const std::size_t boxesBefore = boxes.Boxes().size();
        const std::size_t toldBefore = told.size();
        const std::size_t beepsBefore = beeps.size();
        Queue(c.flags, 0, kPi / 2, 10, 4, false, "", c.refused);
        KaPoint point;
        const bool computed = evaluator.EvaluateMeasurement(point);
        EXPECT_EQ(computed, c.expected.has_value()) << c.name;
        if (computed) {
            EXPECT_NEAR(point.x, c.expected->x(), 1e-9) << c.name;
            EXPECT_NEAR(point.y, c.expected->y(), 1e-9) << c.name;
            EXPECT_NEAR(point.z, c.expected->z(), 1e-9) << c.name;
            EXPECT_EQ(point.GetId(), 4u) << c.name;
        }
        EXPECT_EQ(beeps.size(), beepsBefore + 1) << c.name << ": every evaluated measurement beeps";
        if (c.box.empty()) {
            EXPECT_EQ(boxes.Boxes().size(), boxesBefore) << c.name;
        } else {
            ASSERT_EQ(boxes.Boxes().size(), boxesBefore + 1) << c.name;
            EXPECT_EQ(boxes.Boxes().back().text, c.box) << c.name;
        }
        if (c.told.empty()) {
            EXPECT_EQ(told.size(), toldBefore) << c.name;
        } else {
            ASSERT_EQ(told.size(), toldBefore + 1) << c.name;
            EXPECT_EQ(wstring2string(told.back()), c.told) << c.name;
        }
        EXPECT_EQ(instrument.GetMeasurementCount(), 0) << c.name << ": the measurement is used up";
    }
    EXPECT_EQ(forwarded, (std::vector<std::int32_t>{4})) << "mode 2 hands the measurement on";
}

TEST_F(Evaluator, MissingValuesStillNumberAndLogTheMeasurement)
{
    settings.writeLogFile = true;
    auto& fields = evaluator.GetFields();
    fields.manualId = true;
    fields.nextId = 30;
    Queue(kAll & ~vemo::kHasSlopeDistance, 1, 1.5, 0, 2);
    KaPoint point;
    EXPECT_FALSE(evaluator.EvaluateMeasurement(point));
    EXPECT_EQ(fields.nextId, 31u);
    EXPECT_EQ(Lines(ReadFile(folder.Path("log.csv"))).size(), 1u);
    EXPECT_EQ(told.size(), 1u) << "the missing distance is told";
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A field of the page that cannot be read keeps the measurement queued: it is not evaluated with the values
// read before, numbered, logged, stored or sent. Once the field is mended, that same measurement goes through
// with the mended value; the fields are not read while nothing is queued.
TEST_F(Evaluator, AFieldThatCannotBeReadKeepsTheMeasurementQueued)
{
    settings.writeLogFile = true;
    Orient(CVemoStandpunkt(L"F", 0, 0, 0, 1.5), 0);
    auto& fields = evaluator.GetFields();
    fields.manualId = true;
    fields.nextId = 30;
    bool readable = false;
    int reads = 0;
    double typedOffsetY = 0.25;
    evaluator.GetHooks().readControls = [&] {
        ++reads;
        if (readable)
            fields.offsetY = typedOffsetY;
        return readable;
    };
    KaPoint point;
    EXPECT_FALSE(evaluator.EvaluateMeasurement(point));
    EXPECT_FALSE(evaluator.WaitsForFields());
    EXPECT_EQ(reads, 0) << "no field is read for an empty queue";

    EXPECT_FALSE(Measure(kAll, 0, kPi / 2, 10, 1));
    EXPECT_TRUE(evaluator.WaitsForFields());
    EXPECT_EQ(instrument.GetMeasurementCount(), 1) << "kept for the mended field";
    EXPECT_EQ(fields.nextId, 30u);
    EXPECT_TRUE(beeps.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path("log.csv")));
    EXPECT_TRUE(project.IsEmpty());
    EXPECT_TRUE(cad.empty());

    readable = true;
    ASSERT_TRUE(evaluator.EvaluateMeasurement(point));
    EXPECT_FALSE(evaluator.WaitsForFields());
    EXPECT_EQ(instrument.GetMeasurementCount(), 0);
    EXPECT_EQ(point.GetId(), 30u);
    EXPECT_NEAR(point.x, 10, 1e-9) << "the kept measurement's own values";
    EXPECT_NEAR(point.y, 0.25, 1e-12);
    evaluator.HandleMeasuredPoint(point);
    ASSERT_EQ(cad.size(), 1u);
    EXPECT_NEAR(cad.back().y, 0.25, 1e-12);
    EXPECT_TRUE(std::filesystem::exists(folder.Path("log.csv")));
}

// Heights typed with a measurement by hand count for it; heights an instrument sends along do not replace the
// page's reflector height and the station's instrument height.
TEST_F(Evaluator, HeightsCountOnlyWhenTypedWithTheMeasurement)
{
    Orient(CVemoStandpunkt(L"F", 0, 0, 0, 1.6), 0);
    evaluator.GetFields().reflectorHeight = 0.25;
    const std::uint32_t heights = vemo::kHasReflectorHeight | vemo::kHasInstrumentHeight;
    const struct {
        bool typed;
        std::uint32_t flags;
        double z; // level sight: instrument height minus reflector height
    } cases[] = {
        {true, heights, 1.2 - (-1.5)},
        {true, vemo::kHasReflectorHeight, 1.6 - (-1.5)},
        {true, 0, 1.6 - 0.25},
        {false, heights, 1.6 - 0.25},
    };
    for (const auto& c : cases) {
        auto* m = new KaTheodolitMeasurement;
        m->SetTyped(c.typed);
        m->Record().flags = kAll | c.flags;
        m->Record().v = kPi / 2;
        m->Record().slopeDistance = 10;
        m->Record().pointNumber = 5;
        m->Record().reflectorHeight = -1.5;
        m->Record().instrumentHeight = 1.2;
        instrument.QueueMeasurement(m);
        KaPoint point;
        ASSERT_TRUE(evaluator.EvaluateMeasurement(point));
        EXPECT_NEAR(point.z, c.z, 1e-9) << c.typed << " " << c.flags;
    }
    EXPECT_EQ(instrument.GetStation().GetInstrumentHeight(), 1.6);
}

TEST_F(Evaluator, AddsTheOffsetsToComputedPoints)
{
    Orient(CVemoStandpunkt(L"F", 0, 0, 0, 1.5), 0);
    auto& fields = evaluator.GetFields();
    fields.offsetX = 0.1;
    fields.offsetY = -0.2;
    fields.offsetZ = 0.3;
    const auto point = Measure(kAll, 0, kPi / 2, 10, 1);
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->x, 10.1, 1e-9);
    EXPECT_NEAR(point->y, -0.2, 1e-9);
    EXPECT_NEAR(point->z, 1.8, 1e-9);
}

TEST_F(Evaluator, InstrumentErrorsEmptyQueuesAndNoOrientationGiveNoPoint)
{
    KaPoint point;
    EXPECT_FALSE(evaluator.EvaluateMeasurement(point)) << "empty queue";
    Queue(vemo::kInstrumentError, 0, 0, 0);
    EXPECT_FALSE(evaluator.EvaluateMeasurement(point));
    EXPECT_TRUE(beeps.empty()) << "an error record is dropped silently";
    EXPECT_TRUE(Measure(kAll | vemo::kInstrumentError, 0.5, 1.5, 10, 1)) << "values beside an error are evaluated";
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A measurement that arrives while no station is oriented stays queued until one is.
TEST_F(Evaluator, MeasurementWaitsInTheQueueWhileNoStationIsOriented)
{
    instrument.ResetOrientation();
    Queue(kAll, 0, kPi / 2, 10, 8);
    KaPoint point;
    EXPECT_FALSE(evaluator.EvaluateMeasurement(point));
    EXPECT_EQ(instrument.GetMeasurementCount(), 1);
    EXPECT_TRUE(beeps.empty());
    EXPECT_FALSE(MeasurementEvaluator(nullptr, &settings).EvaluateMeasurement(point)) << "no instrument";

    Orient(CVemoStandpunkt(L"F", 0, 0, 0, 1.5), 0);
    ASSERT_TRUE(evaluator.EvaluateMeasurement(point));
    EXPECT_EQ(point.GetId(), 8u);
    EXPECT_NEAR(point.x, 10, 1e-9);
    EXPECT_EQ(instrument.GetMeasurementCount(), 0);
}

// Projection onto a plane with the limit: the question shows the distance signed by the side of the point,
// judged with the unit normal, so a plane written with a long normal gives the same sign. The number is written
// as the fields write theirs, also where the program runs in a German locale.
TEST_F(Evaluator, AsksBeforeKeepingAPointFarFromItsProjectionPlane)
{
    const ScopedProcessLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.IsActive());
    const KaPlane unit = Plane(1, 0, 0, -10);
    const KaPlane longNormal = Plane(10, 0, 0, -100);
    struct Case {
        const KaPlane* plane;
        double x;          // the measured point's x; the plane is x = 10, its normal points to +x
        bool check;        // "Max. Fehler" on
        bool keep;         // the answer
        const wchar_t* shown; // the distance in the question, null: none asked
    };
    const Case cases[] = {
        {&unit, 9.98, true, true, L"-0.020"},
        {&unit, 10.02, true, true, L"0.020"},
        {&longNormal, 9.98, true, true, L"-0.020"},
        {&longNormal, 10.02, true, true, L"0.020"},
        {&unit, 10.005, true, true, nullptr}, // within the limit
        {&unit, 250, false, true, nullptr},   // no limit
        {&unit, 9.5, true, false, L"-0.500"}, // No drops the point
    };
    for (const Case& c : cases) {
        auto& fields = evaluator.GetFields();
        fields.projectionPlane = c.plane;
        fields.maxErrorCheck = c.check;
        fields.maxError = 0.01;
        keepFarPoint = c.keep;
        questions.clear();
        cad.clear();
        project.Destroy();
        const bool kept = evaluator.HandleMeasuredPoint(KaPoint(3, c.x, 2, 1));
        EXPECT_EQ(kept, c.keep) << c.x;
        if (c.shown) {
            ASSERT_EQ(questions.size(), 1u) << c.x;
            EXPECT_NE(questions[0].find(std::wstring(L"Abstand: ") + c.shown + L"\n"), std::wstring::npos)
                << c.x << " " << std::string(questions[0].begin(), questions[0].end());
        } else {
            EXPECT_TRUE(questions.empty()) << c.x;
        }
        if (!c.keep) {
            EXPECT_TRUE(cad.empty());
            EXPECT_EQ(project.Count(), 0);
            continue;
        }
        ASSERT_EQ(cad.size(), 1u);
        EXPECT_NEAR(cad[0].x, 10, 1e-12) << "the plug-in gets the projected point";
        ASSERT_NE(project.Find(3u), nullptr);
        EXPECT_EQ(project.Find(3u)->x, c.x) << "the project keeps the measured point";
    }
}

TEST_F(Evaluator, ProjectionIn2DSendsPlaneCoordinatesAndKeepsTheMeasuredPoint)
{
    const KaPlane wall = Plane(1, 0, 0, -10);
    auto& fields = evaluator.GetFields();
    fields.projectionPlane = &wall;
    fields.projection2D = true;
    project.Add(KaPoint(1, 0, 0, 0));
    ASSERT_TRUE(evaluator.HandleMeasuredPoint(KaPoint(0, 10.3, 4, 2.5)));
    ASSERT_EQ(project.Count(), 2);
    const KaPoint* stored = project.Find(2u);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->x, 10.3);
    ASSERT_EQ(cad.size(), 1u);
    EXPECT_EQ(cad[0].GetId(), 2u) << "under the id the project gave";
    // The wall's own system: x along world y, y along world z (arbitrary-axis rule of (1, 0, 0)).
    EXPECT_NEAR(cad[0].x, 4, 1e-12);
    EXPECT_NEAR(cad[0].y, 2.5, 1e-12);
    EXPECT_EQ(cad[0].z, 0);
}

TEST_F(Evaluator, GivesBothPointsTheControlCode)
{
    const std::pair<const char*, short> cases[] = {{" N ", 0}, {"XY ", 3}, {"  Z", 4}, {"XYZ", 7}};
    const KaPlane wall = Plane(1, 0, 0, -10);
    evaluator.GetFields().projectionPlane = &wall;
    unsigned id = 1;
    for (const auto& [code, flags] : cases) {
        evaluator.GetFields().code = code;
        ASSERT_TRUE(evaluator.HandleMeasuredPoint(KaPoint(id, 10, 0, 0)));
        EXPECT_EQ(project.Find(id)->GetControlFlags(), flags) << code;
        EXPECT_EQ(cad.back().GetControlFlags(), flags) << code;
        ++id;
    }
}

// A measurement that came after a given-up request is stored and told with the point it made; the next one is
// not told. An id with letters becomes the name of the point, which then gets the project's next id.
TEST_F(Evaluator, ALateMeasurementIsToldWithItsPointAndAnIdWithLettersIsTheName)
{
    const Observation o = ObserveControlPoint(kControlPoints[0]);
    ASSERT_TRUE(Measure(kAll, o.hz, o.v, o.d, 41, true));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(L"Punkt 41 "), std::wstring::npos) << wstring2string(told[0]);
    ASSERT_TRUE(Measure(kAll, o.hz, o.v, o.d, 42));
    EXPECT_EQ(told.size(), 1u);

    const auto named = Measure((kAll & ~vemo::kHasPointNumber) | vemo::kHasPointName, o.hz, o.v, o.d, 0, true, "GDEM5415");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->GetName(), L"GDEM5415");
    ASSERT_EQ(project.Count(), 3);
    const KaPoint* stored = project.Find(43);
    ASSERT_NE(stored, nullptr) << "the project's next free id";
    EXPECT_EQ(stored->GetName(), L"GDEM5415");
    EXPECT_EQ(cad.back().GetName(), L"GDEM5415");
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[1].find(L"Punkt 43 "), std::wstring::npos) << wstring2string(told[1]);
}

// Points that no drawing takes stay in the project; one line says so, one says when a drawing takes them again
// and how many it missed.
TEST_F(Evaluator, PointsNotReachingADrawingAreToldOnceAndAgainWhenOneTakesThem)
{
    const Observation o = ObserveControlPoint(kControlPoints[0]);
    const auto measure = [&](bool takes) {
        drawingTakes = takes;
        return Measure(kAll, o.hz, o.v, o.d, 0).has_value();
    };
    ASSERT_TRUE(measure(true));
    EXPECT_TRUE(told.empty());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(measure(false));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], KaVemoString(kStrDrawingNotReached));
    ASSERT_TRUE(measure(true));
    ASSERT_TRUE(measure(true));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[1].find(L" 3 Punkte"), std::wstring::npos) << wstring2string(told[1]);
    EXPECT_EQ(project.Count(), 6) << "every point stays in the project";

    // Without any drawing from the start the first point tells it.
    MeasurementEvaluator fresh(&instrument, &settings);
    std::vector<std::wstring> freshTold;
    fresh.GetHooks().tell = [&](const std::wstring& line) { freshTold.push_back(line); };
    KaPoint point(7, 1, 2, 3);
    EXPECT_TRUE(fresh.HandleMeasuredPoint(point));
    EXPECT_TRUE(fresh.HandleMeasuredPoint(point));
    EXPECT_EQ(freshTold, std::vector<std::wstring>{KaVemoString(kStrDrawingNotReached)});
}

} // namespace
