/*
 * Checks the correction KaCamera does without a pair: Adjust moves a measured point by a radial
 * function, and InvAdjust undoes this with a table computed from the camera's values. The tables
 * are kept by the class and not by one camera, so the fixture deletes them after each test, and
 * several tests change a camera between two inverse calls to see that no outdated table is used.
 * Other tests cover kinds that correct nothing, copying, calibration entries, names of model codes
 * and the debug text.
 */
#include "core/photo/camera/KaCamera.h"
#include "core/photo/camera/KaCameraCalibEntry.h"
#include "core/photo/camera/KaCameraCalibEntryList.h"
#include "core/photo/camera/KaInvAdjustTable.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"

#include "tests/core/logging/LoggingTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A camera of the own radial model with a realistic distortion (about 0.2 mm at the image corners).
KaCamera RadialCamera(unsigned int id = 7)
{
    // The arguments are id, C, XH, YH, A1, A2, R0 and name. RM is not set, which gives the inverse
    // table its default extent of 30 mm.
    KaCamera camera(id, 50.0, 0.05, -0.03, 1e-5, -1e-8, 10.0, "Nord");
    return camera;
}

KaCamera VivaCamera(unsigned int id = 8)
{
    KaCamera camera = RadialCamera(id);
    camera.SetTs15(40.0, 0.02, 0.01);
    // SetTs15 has set RM to 8. Going back to 0 makes the table use the default extent of this
    // kind, which is also 8.
    camera.RM = 0;
    return camera;
}

// A tenth of a micrometre, in millimetres.
constexpr double kTolerance = 1e-4;

// Largest difference in millimetres of InvAdjust(Adjust(p)) over a grid of measured points.
double WorstInverse(KaCamera& camera, double reach)
{
    // The reach must leave room for the correction, since InvAdjust refuses points outside its
    // table: callers use at most 25 mm where it ends at 30, and 6 mm where it ends at 8.
    double worst = 0;
    for (double x = -reach; x <= reach; x += reach / 10) {
        for (double y = -reach; y <= reach; y += reach / 10) {
            double ax = x, ay = y;
            EXPECT_TRUE(camera.Adjust(ax, ay));
            EXPECT_TRUE(camera.InvAdjust(ax, ay)) << x << ' ' << y;
            worst = std::max(worst, std::hypot(ax - x, ay - y));
        }
    }
    return worst;
}

class KaCameraTest : public ::testing::Test {
protected:
    void TearDown() override { KaCamera::DeleteInvAdjustTables(); }
};

TEST_F(KaCameraTest, RadialCorrectionOfBothOwnKinds)
{
    KaCamera kaso = RadialCamera();
    double x = kaso.XH, y = kaso.YH;
    EXPECT_TRUE(kaso.Adjust(x, y));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);

    // Kind 0: centred on the principal point, then shrunk by the radial function there.
    x = 12.05, y = -8.03;
    EXPECT_TRUE(kaso.Adjust(x, y));
    // The offsets are 12.05 - 0.05 = 12 and -8.03 + 0.03 = -8, so the squared radius is 208. This
    // gives d0 = 0.00108 - 0.00033264 = 0.00074736 and an x of about 11.991.
    const double d0 = 1e-5 * (12 * 12 + 8 * 8 - 100) - 1e-8 * (std::pow(208.0, 2) - 1e4);
    EXPECT_NEAR(x, 12 * (1 - d0), 1e-12);
    EXPECT_NEAR(y, -8 * (1 - d0), 1e-12);

    // Kind 1: the radial function of the offset from XH, YH, applied about the Viva principal point.
    KaCamera viva = VivaCamera();
    x = 3.0, y = 2.0;
    EXPECT_TRUE(viva.Adjust(x, y));
    // Two centres are at work: the factor is computed from the offset (2.95, 2.03) but scales the
    // offset (2.98, 1.99).
    const double d1 = viva.CalcdrA1A2(3.0 - viva.XH, 2.0 - viva.YH);
    EXPECT_NEAR(x, (3.0 - 0.02) * (1 - d1), 1e-12);
    EXPECT_NEAR(y, (2.0 - 0.01) * (1 - d1), 1e-12);
}

TEST_F(KaCameraTest, RadialFunctions)
{
    KaCamera camera(1, 50, 0.3, 0.4, 2e-4, -3e-7, 10, "");
    camera.A3 = 1e-10;
    camera.XHV = 3;
    camera.YHV = -4;
    // At radius 0 the forms with one argument return exactly 0, while Calcd(0, 0) gives the
    // polynomial's value there, -0.02 + 0.003 = -0.017.
    EXPECT_EQ(camera.CalcdrA1A2(0.0), 0.0);
    EXPECT_EQ(camera.CalcdrA1A2A3(0.0), 0.0);
    EXPECT_DOUBLE_EQ(camera.Calcd(0, 0), -2e-4 * 100 + 3e-7 * 1e4);
    EXPECT_DOUBLE_EQ(camera.CalcdrA1A2(3, 4), 2e-4 * (25 - 100) - 3e-7 * (625 - 1e4));
    // A3 belongs to the sixth power: 5^6 is 15625 and R0^6 is 1e6. Like the other terms it
    // vanishes at the radius R0.
    EXPECT_DOUBLE_EQ(camera.CalcdrA1A2A3(5), camera.CalcdrA1A2(5) + 1e-10 * (15625 - 1e6));
    double dx = 0, dy = 0;
    const double d = camera.CalcDistortA1A2(dx, dy, 3, 4);
    EXPECT_DOUBLE_EQ(dx, -3 * d);
    EXPECT_DOUBLE_EQ(dy, -4 * d);
    EXPECT_DOUBLE_EQ(camera.Calc_r(3, 4), 5);
    // The lengths of both offsets are added: 0.5 from (0.3, 0.4) and 5 from (3, -4).
    EXPECT_DOUBLE_EQ(camera.GetXhYhRadius(), 5.5);
    EXPECT_DOUBLE_EQ(camera.Calc_drForGraph(3, 4), camera.CalcdrA1A2(3, 4));
    camera.kind = KaCameraFisheye;
    EXPECT_EQ(camera.Calc_drForGraph(3, 4), 0.0);
}

TEST_F(KaCameraTest, InverseCorrectionRestoresMeasuredPointsWellBelowAMicrometre)
{
    KaCamera kaso = RadialCamera();
    EXPECT_LT(WorstInverse(kaso, 25.0), kTolerance);
    // A table for the old A1 exists by now, so the change must lead to a new one. The negative
    // value moves (25, 25) outwards to about 26 mm, still inside the extent of 30.
    kaso.A1 = -2e-5;
    EXPECT_LT(WorstInverse(kaso, 25.0), kTolerance);
    KaCamera viva = VivaCamera();
    EXPECT_LT(WorstInverse(viva, 6.0), kTolerance);
}

TEST_F(KaCameraTest, InverseTableEndsAtItsExtent)
{
    // Extent 30 for kind 0 without RM, 8 for kind 1, else RM.
    struct Row {
        KaCamera camera;
        double inside;
        double outside;
    };
    KaCamera withRm = RadialCamera(9);
    withRm.RM = 12;
    Row rows[] = {{RadialCamera(), 29.9, 30.0}, {VivaCamera(), 7.9, 8.0}, {withRm, 11.9, 12.0}};
    // The extent itself counts as outside, and a refused point stays as it was. The last check
    // takes a corner such as (29.9, -29.9), so the table covers a square, not a circle.
    for (Row& row : rows) {
        double x = row.outside, y = 0;
        EXPECT_FALSE(row.camera.InvAdjust(x, y));
        EXPECT_EQ(x, row.outside);
        x = 0, y = -row.outside;
        EXPECT_FALSE(row.camera.InvAdjust(x, y));
        EXPECT_EQ(y, -row.outside);
        x = row.inside, y = -row.inside;
        EXPECT_TRUE(row.camera.InvAdjust(x, y));
    }
}

TEST_F(KaCameraTest, EditedCameraUsesItsNewValuesAtTheNextInverse)
{
    KaCamera camera = RadialCamera();
    double x = 10, y = 5;
    // Has a table made for the first values; otherwise the edits below would have nothing outdated
    // to run into.
    ASSERT_TRUE(camera.InvAdjust(x, y));

    // Each edit changes the correction; the next inverse must invert the new one.
    const std::vector<std::pair<const char*, double KaCamera::*>> edits = {
        {"A1", &KaCamera::A1}, {"A2", &KaCamera::A2}, {"R0", &KaCamera::R0},
        {"XH", &KaCamera::XH}, {"YH", &KaCamera::YH},
    };
    for (const auto& [name, member] : edits) {
        // The edits add up, so each round differs from the one before in a single value.
        camera.*member *= 1.5;
        EXPECT_LT(WorstInverse(camera, 20.0), kTolerance) << name;
    }
    camera.kind = KaCameraTs15;
    camera.XHV = 0.2;
    EXPECT_LT(WorstInverse(camera, 6.0), kTolerance) << "kind and Viva principal point";
    camera.kind = KaCameraKaso;
    camera.RM = 40;
    x = 35, y = 0;
    EXPECT_TRUE(camera.InvAdjust(x, y)) << "a larger RM widens the table";

    // Two cameras of one id and constant take turns.
    KaCamera other = RadialCamera();
    other.A1 = -2e-5;
    camera = RadialCamera();
    // Both cameras have id 7 and C 50 and differ in A1 alone. In two turns each asks for its
    // inverse after the other has used its own, so a table looked up by id and constant alone
    // would give wrong points.
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_LT(WorstInverse(camera, 20.0), kTolerance);
        EXPECT_LT(WorstInverse(other, 20.0), kTolerance);
    }
}

TEST_F(KaCameraTest, KindsWithoutCorrectionAreLeftUnchangedBothWays)
{
    for (std::int32_t kind : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}) {
        KaCamera camera = RadialCamera();
        camera.kind = kind;
        double x = 5, y = 6;
        EXPECT_FALSE(camera.Adjust(x, y)) << kind;
        EXPECT_FALSE(camera.InvAdjust(x, y)) << kind;
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 6);
    }
    KaCamera pinhole = RadialCamera();
    pinhole.SetPinholeCamera();
    EXPECT_TRUE(pinhole.IsPinholeCamera());
    double x = 5, y = 6;
    // Both directions leave the point alone but answer differently: Adjust reports false,
    // InvAdjust true.
    EXPECT_FALSE(pinhole.Adjust(x, y));
    EXPECT_TRUE(pinhole.InvAdjust(x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

TEST_F(KaCameraTest, CameraWithoutIdIsNeverCorrected)
{
    // Id 0 switches the correction off although the coefficients are set. IsValid asks for an id
    // and for a C, both other than 0.
    KaCamera camera = RadialCamera(0);
    double x = 5, y = 6;
    EXPECT_FALSE(camera.Adjust(x, y));
    EXPECT_FALSE(camera.InvAdjust(x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    EXPECT_FALSE(camera.IsValid());
    EXPECT_TRUE(RadialCamera(3).IsValid());
    KaCamera noConstant = RadialCamera(3);
    noConstant.C = 0;
    EXPECT_FALSE(noConstant.IsValid());
}

TEST_F(KaCameraTest, PointsAndListsAreCorrectedInPlace)
{
    KaCamera camera = RadialCamera();
    KaPointList list;
    list.Add(KaPoint(1, 10, 5, 7));
    list.Add(KaPoint(2, -3, 4, 8));
    EXPECT_TRUE(camera.Adjust(&list));
    double x = 10, y = 5;
    camera.Adjust(x, y);
    EXPECT_EQ(list.First()->x, x);
    EXPECT_EQ(list.First()->y, y);
    EXPECT_EQ(list.First()->z, 7);
    EXPECT_TRUE(camera.InvAdjust(&list));
    EXPECT_NEAR(list.Last()->x, -3, 1e-6);
    EXPECT_NEAR(list.Last()->y, 4, 1e-6);
    // The casts choose the overload, since a bare nullptr would fit the point form as well as the
    // list form.
    EXPECT_FALSE(camera.Adjust(static_cast<KaPointList*>(nullptr)));
    EXPECT_FALSE(camera.InvAdjust(static_cast<KaPoint*>(nullptr)));
    camera.kind = KaCameraFisheye;
    EXPECT_FALSE(camera.Adjust(&list)) << "a point that was not corrected";
}

TEST_F(KaCameraTest, SetTs15TakesTheVivaConstantAsC)
{
    KaCamera camera = RadialCamera();
    camera.SetTs15(30.5, 0.1, -0.2);
    EXPECT_TRUE(camera.IsTs15());
    EXPECT_EQ(camera.C, 30.5);
    EXPECT_EQ(camera.CV, 50.0);
    EXPECT_EQ(camera.XHV, 0.1);
    EXPECT_EQ(camera.YHV, -0.2);
    EXPECT_EQ(camera.RM, 8);
}

TEST_F(KaCameraTest, AssignmentCopiesValuesButNotTheFlagWord)
{
    KaCamera source = VivaCamera(4);
    source.SetFlag(0x10);
    source.K3 = 0.006;
    source.SX2 = 0.5;
    KaCamera copy(source);
    EXPECT_EQ(copy.GetFlag(), 0x10);
    KaCamera target;
    target.SetFlag(0x3);
    // Id, name and values are replaced while the target's flag word 0x3 stays; the copy
    // constructor above takes the flag word too.
    target = source;
    EXPECT_EQ(target.GetFlag(), 0x3);
    EXPECT_EQ(target.GetId(), 4u);
    EXPECT_EQ(target.GetName(), L"Nord");
    EXPECT_EQ(target.kind, KaCameraTs15);
    EXPECT_EQ(target.CV, source.CV);
    EXPECT_EQ(target.K3, 0.006);
    EXPECT_EQ(target.SX2, 0.5);
}

TEST_F(KaCameraTest, CalibrationEntryInitialisesTheCamera)
{
    KaCameraCalibEntry entry;
    entry.make = "Canon";
    entry.model = "EOS";
    entry.width = 6000;
    entry.height = 4000;
    entry.pixelSize = 0.0039;
    entry.focalLength = 24.5;
    // A value that cannot be mistaken for the kind of model code 6, so the checks show which
    // source wins: the model code if it has a kind, else this field.
    entry.kind = 99;
    entry.libModelCode = 6;
    entry.keySuffix = 3;
    // Make, model, width, height, focal length and suffix run together without separators; the
    // pixel size takes no part.
    EXPECT_EQ(entry.GetKey(), "CanonEOS6000400024.50000003");

    KaCamera camera;
    camera.SetFromCalibEntry(&entry);
    EXPECT_EQ(camera.C, 24.5);
    EXPECT_EQ(camera.CV, 24.5);
    EXPECT_EQ(camera.kind, KaCameraPinholeRadialTangential);
    EXPECT_EQ(camera.K1, 6000);
    EXPECT_EQ(camera.K2, 4000);
    EXPECT_EQ(camera.K3, 0.0039);
    EXPECT_EQ(camera.K4, 3000);
    EXPECT_EQ(camera.K5, 2000);
    EXPECT_EQ(camera.GetLibModelCode(), 6);
    EXPECT_EQ(camera.GetCalibFlags(), 5);

    entry.libModelCode = 5; // no kind for this code: the entry's kind stays
    // Raises the calibration flags from 5 to 7, so this option counts 2.
    entry.options[1] = true;
    camera.SetFromCalibEntry(&entry);
    EXPECT_EQ(camera.kind, 99);
    EXPECT_EQ(camera.GetCalibFlags(), 7);
    camera.SetFromCalibEntry(nullptr);
    EXPECT_EQ(camera.kind, 99);
}

TEST_F(KaCameraTest, CalibrationCatalogueCopiesEntriesAndSettings)
{
    KaCameraCalibEntryList list;
    EXPECT_EQ(list.settings, (std::array<std::int32_t, 6>{1, 1, 0, 1, 0, 0}));
    KaCameraCalibEntry entry;
    EXPECT_EQ(entry.focalLength, 20.0);
    EXPECT_EQ(entry.options, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(entry.statistic.Min(), DBL_MAX);
    entry.make = "Leica";
    entry.values = {1, 2};
    entry.statistic.Add(2.5);
    list.Add(entry);
    list.settings[5] = 9;
    // Does not return to the constructor's settings: {1, 1, 0, 1, 0, 9} becomes {1, 1, 1, 0, 0,
    // 9}, and the 9 set by hand stays.
    list.SetDefaultValues();
    EXPECT_EQ(list.settings, (std::array<std::int32_t, 6>{1, 1, 1, 0, 0, 9}));
    const KaCameraCalibEntryList copy(list);
    KaCameraCalibEntryList assigned;
    assigned = list;
    for (const KaCameraCalibEntryList* other : {&copy, static_cast<const KaCameraCalibEntryList*>(&assigned)}) {
        EXPECT_EQ(other->settings, list.settings);
        ASSERT_EQ(other->Count(), 1);
        EXPECT_EQ(other->First()->make, "Leica");
        EXPECT_EQ(other->First()->values, (std::vector<std::uint32_t>{1, 2}));
        EXPECT_EQ(other->First()->statistic.Max(), 2.5);
    }
    KaCameraCalibEntry moved(std::move(entry));
    EXPECT_EQ(moved.make, "Leica");
    EXPECT_EQ(moved.statistic.Count(), 1);
}

TEST_F(KaCameraTest, LocalNamesOfModelCodes)
{
    // A null name is refused and stores nothing, so the lookup still gives an empty text; later a
    // second name replaces the first.
    EXPECT_FALSE(KaCamera::SetLocalAutoLibName(801, nullptr));
    EXPECT_EQ(KaCamera::GetLocalAutoLibName(801), L"");
    EXPECT_TRUE(KaCamera::SetLocalAutoLibName(801, L"Weitwinkel"));
    EXPECT_TRUE(KaCamera::SetLocalAutoLibName(801, L"Fischauge"));
    EXPECT_EQ(KaCamera::GetLocalAutoLibName(801), L"Fischauge");
}

TEST_F(KaCameraTest, DebugLinesOfTheOwnKinds)
{
    CapturedDebugOutput output;
    KaCamera camera(1, 50.123456, 0.1, -0.2, 1e-5, 0, 10, "");
    camera.DbgPrintf("Cam");
    camera.SetTs15(40, 0.5, 0.25);
    camera.DbgPrintf(nullptr);
    camera.SetPinholeCamera();
    camera.DbgPrintf("P");
    camera.kind = KaCameraFisheye;
    // Prints nothing, so four calls give three lines. The null prefix above leaves just the blank
    // in front of the kind.
    camera.DbgPrintf("F");
    const std::vector<std::string> expected = {
        "Cam Kaso c 50.1235, xh 0.1000, yh -0.2000, a1 0.0000, a2 0.0000, r0 10.0000",
        " Viva c 40.0000, xh 0.1000, yh -0.2000, a1 0.0000, a2 0.0000, r0 10.0000 | cViva 50.1235, xhViva 0.5000, "
        "yhViva 0.2500",
        "P Pinhole c 40.0000",
    };
    EXPECT_EQ(output.Writes(), expected);
}

TEST_F(KaCameraTest, SelfTestPrintsEveryCaseAndTheLargestDifference)
{
    CapturedDebugOutput output;
    KaCamera camera = RadialCamera();
    camera.RM = 2;
    camera.DbgTestInvAdjust(0);
    const std::vector<std::string>& lines = output.Writes();
    // From -RM in steps of 0.5 while below RM: eight values per axis.
    ASSERT_EQ(lines.size(), 2u + 8 * 8);
    EXPECT_EQ(lines.front(), "Valid x1 y2 -> adjust -> invadjust -> diff");
    EXPECT_EQ(lines[1].substr(0, 20), "( -2.00  -2.00) -> (");
    // The micro sign takes two bytes in UTF-8, so the unit takes three.
    EXPECT_EQ(lines[1].substr(lines[1].size() - 3), "\u00B5m");
    EXPECT_EQ(lines[37].substr(0, 38), "(  0.00   0.00) -> (-0.050  0.030) -> ");
    EXPECT_EQ(lines.back().substr(0, 11), "Max Diff:  ");
}

// The table does not depend on how many threads fill it.
TEST_F(KaCameraTest, InverseTableIsTheSameOnOneAndOnEightThreads)
{
    for (const auto& [camera, extent] : {std::pair{RadialCamera(), 30.0}, std::pair{VivaCamera(), 8.0}}) {
        const KaInvAdjustTable one(camera, 1);
        const KaInvAdjustTable eight(camera, 8);
        // Differences are counted, so a mismatch gives one failure and not one per cell.
        int different = 0;
        for (int i = 0; i < KaInvAdjustTable::kCells; ++i) {
            for (int j = 0; j < KaInvAdjustTable::kCells; ++j) {
                different += one.CorrectedX(i, j) != eight.CorrectedX(i, j);
                different += one.CorrectedY(i, j) != eight.CorrectedY(i, j);
            }
        }
        EXPECT_EQ(different, 0);
        // Cell (390 + k, 390 - k) holds the correction of the measured position (k, -k) · 2e / 780.
        double x = 39 * 2 * extent / 780, y = -x;
        camera.Adjust(x, y);
        EXPECT_EQ(one.CorrectedX(429, 351), x);
        EXPECT_EQ(one.CorrectedY(429, 351), y);
    }
}

} // namespace
