/*
 * Checks the camera pair that KaCamera builds with CreateLibAutoCam: a distorted record with the
 * camera's model and an ideal pinhole record with the same focal length. The common path is that
 * TableCamera fills a record from a sample, SetFromLibAuto turns it into a camera in millimetres,
 * CreateLibAutoCam goes back to pixels, and Adjust and InvAdjust then correct through the pair.
 * The photo frame links millimetres to pixels, so conversions are also tried with frames that
 * cannot do that. Further tests cover the two own models, calibration flags and ownership of the
 * pair after copying.
 */
#include "core/photo/camera/KaCamera.h"
#include "core/photo/camera/KaCameraCalibEntry.h"
#include "core/photo/camera/KasoLibAutoCameraModels.h"

#include "tests/core/photo/CameraSamples.h"
#include "tests/core/photo/FakePhotoFrame.h"
#include "tests/core/photo/ModelSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using namespace KasoLibAuto;

// In millimetres: the 4000 by 3000 pixel records below cover 24 by 18 mm. A focal length in pixels
// times this value gives C, as in 3000 * 0.006 = 18.
constexpr double kPixelSize = 0.006;

// Ties the kind expected after a conversion to the label under which SampleByLabel finds the
// parameters. Tests also pick rows of the table by position (0, 4 and 6), so new rows belong at
// its end.
struct KindSample {
    std::int32_t kind;
    std::string label;
};

// The kinds of the camera-model table with a sample of their model.
const KindSample kTableKinds[] = {
    {KaCameraSimplePinhole, "SimplePinhole"},
    {KaCameraPinhole, "Pinhole"},
    {KaCameraPinholeSimpleRadial, "PinholeSimpleRadial"},
    {KaCameraFisheyeSimpleRadial, "FisheyeSimpleRadial"},
    {KaCameraPinholeRadial, "PinholeRadial"},
    {KaCameraFisheyeRadial, "FisheyeRadial"},
    {KaCameraPinholeRadialTangential, "PinholeRadialTangential"},
    {KaCameraFisheye, "Fisheye"},
    {KaCameraPinholeOpenCVRadialTangential, "OpenCVRadialTangential"},
    {KaCameraPinholeFOV, "FOV"},
    {KaCameraFisheyeThinPrism, "FisheyeThinPrism"},
    {KaCameraPinholeBLKRadialTangential, "BLKRadialTangential"},
};

// The camera whose model values are the sample's parameters, as SetFromLibAuto would give them.
KaCamera TableCamera(const KindSample& kind, const FakePhotoFrame& photo)
{
    const ModelSample& sample = SampleByLabel(kind.label);
    Camera record;
    // The parameters are assigned after SetModel, so the conversion sees the sample's values,
    // whatever SetModel put there.
    record.SetModel(sample.code, sample.params[0], 4000, 3000);
    record.params = sample.params;
    record.cameraId = 12;
    KaCamera camera;
    EXPECT_TRUE(camera.SetFromLibAuto(&record, &photo)) << kind.label;
    return camera;
}

// Every value a conversion may set, to rounding.
void ExpectSameValues(const KaCamera& a, const KaCamera& b, const std::string& label)
{
    ExpectSameCamera(a, b, label, 1e-12, false);
}

// Largest difference in millimetres of InvAdjust(Adjust(p)) over the image region.
double WorstPairInverse(KaCamera& camera)
{
    // Adjust and InvAdjust overwrite their arguments, so x and y keep the starting point for the
    // comparison. The grid ends half a millimetre inside a centred 24 by 18 mm image.
    double worst = 0;
    for (double x = -11.5; x <= 11.5; x += 1.15) {
        for (double y = -8.5; y <= 8.5; y += 0.85) {
            double ax = x, ay = y;
            EXPECT_TRUE(camera.Adjust(ax, ay));
            EXPECT_TRUE(camera.InvAdjust(ax, ay));
            worst = std::max(worst, std::hypot(ax - x, ay - y));
        }
    }
    return worst;
}

TEST(KaCameraPair, ModelValuesGoToTheTableAndComeBack)
{
    const FakePhotoFrame photo;
    for (const KindSample& kind : kTableKinds) {
        const ModelSample& sample = SampleByLabel(kind.label);
        KaCamera camera = TableCamera(kind, photo);
        EXPECT_EQ(camera.kind, kind.kind) << kind.label;
        EXPECT_EQ(camera.K3, kPixelSize) << kind.label;
        EXPECT_NEAR(camera.C, sample.params[0] * kPixelSize, 1e-12) << kind.label;
        ASSERT_TRUE(camera.CreateLibAutoCam(&photo, false)) << kind.label;
        const KaCameraPair* pair = camera.GetCamPair();
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->Distorted().modelCode, static_cast<std::int32_t>(sample.code)) << kind.label;
        for (std::size_t i = 0; i < sample.params.size(); ++i)
            EXPECT_NEAR(pair->Distorted().params[i], sample.params[i], 1e-9) << kind.label << " parameter " << i;
        EXPECT_EQ(pair->Distorted().width, 4000u);
        EXPECT_EQ(pair->Distorted().cameraId, 12);
        EXPECT_TRUE(pair->Distorted().builtFromCamera);
        EXPECT_EQ(pair->Ideal().ModelName(), "Pinhole");
        // The focal lengths must be identical, or a correction from one record to the other would
        // also change the scale.
        EXPECT_EQ(pair->Ideal().params[0], pair->Distorted().params[0]);

        KaCamera back;
        ASSERT_TRUE(back.SetFromLibAuto(&pair->Distorted(), &photo));
        ExpectSameValues(back, camera, kind.label);
    }
}

TEST(KaCameraPair, CorrectionThroughThePairIsInvertible)
{
    const FakePhotoFrame photo;
    for (const KindSample& kind : kTableKinds) {
        KaCamera camera = TableCamera(kind, photo);
        ASSERT_TRUE(camera.CreateLibAutoCam(&photo, false));
        EXPECT_LT(WorstPairInverse(camera), 1e-9) << kind.label;
        // Without a photo the chain works in pixels.
        ASSERT_TRUE(camera.CreateLibAutoCam(nullptr, false));
        // Now in pixels: 100 pixels from two edges of the 4000 by 3000 image and so far from its
        // centre at (2000, 1500).
        double x = 100, y = 2900;
        ASSERT_TRUE(camera.Adjust(x, y));
        ASSERT_TRUE(camera.InvAdjust(x, y));
        EXPECT_NEAR(x, 100, 1e-9) << kind.label;
        EXPECT_NEAR(y, 2900, 1e-9) << kind.label;
    }
}

TEST(KaCameraPair, DistortionFreeModelsCorrectNothing)
{
    const FakePhotoFrame photo;
    // Centred, with one focal length: the ideal pinhole itself.
    KaCamera camera = TableCamera(kTableKinds[0], photo);
    ASSERT_TRUE(camera.CreateLibAutoCam(&photo, false));
    double x = 3.25, y = -4.5;
    EXPECT_TRUE(camera.Adjust(x, y));
    EXPECT_NEAR(x, 3.25, 1e-12);
    EXPECT_NEAR(y, -4.5, 1e-12);
    EXPECT_NEAR(camera.Calc_drForGraph(3.25, -4.5), 0.0, 1e-12);

    // A radial model moves points outwards or inwards along x by what the pair corrects.
    KaCamera radial = TableCamera(kTableKinds[4], photo);
    ASSERT_TRUE(radial.CreateLibAutoCam(&photo, false));
    x = 10, y = 0;
    radial.Adjust(x, y);
    // Without this check the next comparison could pass on a camera that corrects nothing. With y
    // = 0 the whole shift lies along x, so x - 10 is the signed radial change.
    EXPECT_GT(std::abs(x - 10), 0.01);
    EXPECT_DOUBLE_EQ(radial.Calc_drForGraph(10, 0), x - 10);
}

TEST(KaCameraPair, OwnModelsGoThroughTheModelTableOnRequest)
{
    const FakePhotoFrame photo;
    KaCamera kaso(3, 50.0, 0.05, -0.03, 1e-5, -1e-8, 10.0, "Nord");
    KaCamera viva = kaso;
    // Makes 40.0 the constant C and moves the former 50.0 to CV. The first model parameter is
    // therefore 40 / 0.006 = 6666.7 for this camera and 50 / 0.006 = 8333.3 for the other.
    viva.SetTs15(40.0, 0.02, 0.01);
    for (KaCamera* camera : {&kaso, &viva}) {
        KaCamera original = *camera;
        EXPECT_FALSE(camera->CreateLibAutoCam(&photo, false)) << "not without its own model";
        EXPECT_EQ(camera->GetCamPair(), nullptr);
        ASSERT_TRUE(camera->CreateLibAutoCam(&photo, true));
        // A reference into the pair owned by this camera, valid until that pair is replaced;
        // reading back therefore goes into another camera.
        const Camera& record = camera->GetCamPair()->Distorted();
        EXPECT_EQ(record.modelCode, camera->IsTs15() ? 25 : 24);
        EXPECT_NEAR(record.params[0], camera->C / kPixelSize, 1e-9);
        EXPECT_EQ(record.params[5], 0.006);
        EXPECT_EQ(record.params[7], -12);
        EXPECT_LT(WorstPairInverse(*camera), 1e-9);

        // Back from the model record: the values return and the camera corrects on its own again.
        KaCamera back;
        ASSERT_TRUE(back.SetFromLibAuto(&record, &photo));
        EXPECT_EQ(back.GetCamPair(), nullptr);
        // The record brings photo values the original did not have: the size, the pixel size and
        // the halves 2000 and 1500. RM is not carried along and comes back as 0, so the
        // expectation is changed before comparing.
        original.RM = 0;
        original.K1 = 4000;
        original.K2 = 3000;
        original.K3 = kPixelSize;
        original.K4 = 2000;
        original.K5 = 1500;
        ExpectSameValues(back, original, camera->IsTs15() ? "Viva" : "Kaso");
    }
    // The Viva model takes whole-pixel halves of odd sizes.
    FakePhotoFrame odd;
    odd.pixels = KaRegion(0, 0, 4001, 3001);
    // Half of 4001 is 2000 in whole numbers and 2000.5 otherwise; the parameter shows which one a
    // model uses.
    ASSERT_TRUE(viva.CreateLibAutoCamFromKasoCamera(&odd));
    EXPECT_EQ(viva.GetCamPair()->Distorted().params[1], 2000);
    ASSERT_TRUE(kaso.CreateLibAutoCamFromKasoCamera(&odd));
    EXPECT_EQ(kaso.GetCamPair()->Distorted().params[1], 2000.5);
}

TEST(KaCameraPair, IncompleteDataLeavesTheCameraAsItWas)
{
    const FakePhotoFrame photo;
    KaCamera camera = TableCamera(kTableKinds[6], photo);
    ASSERT_TRUE(camera.CreateLibAutoCam(&photo, false));
    const Camera before = camera.GetCamPair()->Distorted();

    struct Edit {
        const char* what;
        double KaCamera::*member;
        double value;
    };
    // The height 0.5 is above zero but less than one pixel, and is refused like a width of 0.
    for (const Edit& edit : {Edit{"pixel size 0", &KaCamera::K3, 0.0}, Edit{"negative pixel size", &KaCamera::K3, -0.006},
                             Edit{"no width", &KaCamera::K1, 0.0}, Edit{"no height", &KaCamera::K2, 0.5},
                             Edit{"no constant", &KaCamera::C, 0.0}, Edit{"no second constant", &KaCamera::CV, 0.0}}) {
        // A fresh copy per edit, so one wrong value is tested at a time. The copy brings its own
        // pair, which must survive the failed call unchanged.
        KaCamera edited = camera;
        edited.*edit.member = edit.value;
        EXPECT_FALSE(edited.CreateLibAutoCam(&photo, false)) << edit.what;
        ASSERT_NE(edited.GetCamPair(), nullptr) << edit.what;
        EXPECT_EQ(edited.GetCamPair()->Distorted(), before) << edit.what;
    }

    // A photo without extent, or whose pixel map has no inverse, is refused by every conversion.
    FakePhotoFrame flat;
    // Each frame spoils one thing: here the image region has no height, then the pixel region has
    // no width, then the pixel matrix is cleared and cannot be inverted.
    flat.image = KaRegion(-12, 0, 12, 0);
    FakePhotoFrame empty;
    empty.pixels = KaRegion(0, 0, 0, 3000);
    FakePhotoFrame singular;
    singular.matrix.Clear();
    KaCamera kaso(3, 50.0, 0.05, -0.03, 1e-5, -1e-8, 10.0, "Nord");
    for (const FakePhotoFrame* bad : {&flat, &empty}) {
        EXPECT_FALSE(kaso.CreateLibAutoCamFromKasoCamera(bad));
        KaCamera target = camera;
        EXPECT_FALSE(target.SetFromLibAuto(&before, bad));
        ExpectSameValues(target, camera, "refused");
    }
    EXPECT_FALSE(kaso.CreateLibAutoCamFromKasoCamera(&singular));
    EXPECT_FALSE(kaso.CreateLibAutoCamFromKasoCamera(nullptr));
    EXPECT_EQ(kaso.GetCamPair(), nullptr);
    KaCamera target = camera;
    EXPECT_FALSE(target.SetFromLibAuto(&before, &singular));
    EXPECT_FALSE(target.SetFromLibAuto(&before, nullptr));
    EXPECT_FALSE(target.SetFromLibAuto(nullptr, &photo));
    // Each of these records differs from a convertible one in a single respect: the model code, or
    // one parameter too few. The target is shared by the five refused calls and compared once at
    // the end, so none of them may have changed it.
    Camera unknown = before;
    unknown.modelCode = 4;
    EXPECT_FALSE(target.SetFromLibAuto(&unknown, &photo));
    Camera shortParams = before;
    shortParams.params.pop_back();
    EXPECT_FALSE(target.SetFromLibAuto(&shortParams, &photo));
    ExpectSameValues(target, camera, "refused record");
}

TEST(KaCameraPair, CalibrationFlagsReachTheRecordAndNameTheCamera)
{
    const FakePhotoFrame photo;
    KaCameraCalibEntry entry;
    entry.width = 4000;
    entry.height = 3000;
    entry.pixelSize = kPixelSize;
    entry.focalLength = 18;
    entry.libModelCode = kPinholeRadial;
    entry.options[1] = true;
    KaCamera camera(5, 0, 0, 0, 0, 0, 0, "Alt");
    camera.SetFromCalibEntry(&entry);
    ASSERT_TRUE(camera.CreateLibAutoCam(&photo, false));
    // A copy, because the camera whose pair holds this record is itself set from it below.
    const Camera record = camera.GetCamPair()->Distorted();
    EXPECT_EQ(record.flags, 7);
    // 18 / 0.006 gives 3000 pixels, the centre is half of 4000 by 3000, and both radial
    // coefficients start at 0.
    EXPECT_EQ(record.params, (std::vector<double>{3000, 2000, 1500, 0, 0}));

    ASSERT_TRUE(camera.SetFromLibAuto(&record, &photo));
    EXPECT_EQ(camera.GetName(), L"Pinhole_Radial");
    KaCamera::SetLocalAutoLibName(kPinholeRadial, L"Radial (lokal)");
    ASSERT_TRUE(camera.SetFromLibAuto(&record, &photo));
    EXPECT_EQ(camera.GetName(), L"Radial (lokal)");
    // This camera has no calibration flags of its own. The record still carries flags 7, so it is
    // the camera's flags, not the record's, that let the model name replace the old one.
    KaCamera plain(5, 0, 0, 0, 0, 0, 0, "Alt");
    ASSERT_TRUE(plain.SetFromLibAuto(&record, &photo));
    EXPECT_EQ(plain.GetName(), L"Alt") << "without calibration flags the name stays";
}

TEST(KaCameraPair, CopiesOwnTheirPair)
{
    const FakePhotoFrame photo;
    KaCamera camera = TableCamera(kTableKinds[4], photo);
    ASSERT_TRUE(camera.CreateLibAutoCam(&photo, false));
    KaCamera copy(camera);
    KaCamera assigned;
    assigned = camera;
    ASSERT_NE(copy.GetCamPair(), nullptr);
    EXPECT_NE(copy.GetCamPair(), camera.GetCamPair());
    EXPECT_NE(assigned.GetCamPair(), camera.GetCamPair());
    // With the source's pair gone, the copy must still correct, while the source, being of a table
    // kind, cannot do so without a pair.
    camera.DeleteCamPair();
    double x = 10, y = 5;
    EXPECT_TRUE(copy.Adjust(x, y));
    EXPECT_FALSE(camera.Adjust(x, y));
    // Assigning from a camera without a pair must also drop the pair the target holds, or it would
    // go on correcting with outdated values.
    assigned = camera;
    EXPECT_EQ(assigned.GetCamPair(), nullptr);

    // The bundle program gets zeros for the values a pair takes over.
    std::ostringstream line;
    // The id takes 5 characters and a value takes a blank plus 16 characters, right aligned: 18
    // for C, then five zeros.
    copy.WriteGentriFormat(line);
    const std::string zero = ' ' + std::string(15, ' ') + '0';
    EXPECT_EQ(line.str(), "   12" + (' ' + std::string(14, ' ') + "18") + zero + zero + zero + zero + zero);
}

} // namespace
