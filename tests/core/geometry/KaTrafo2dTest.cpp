/*
 * Checks the 2D transform through its coefficients: what each type computes, when a point is
 * refused, and how the values survive the trip through a matrix, text, debug output and a binary
 * record. Coefficients come from Set or from WithCoefficients, which also builds types in states
 * that Set is not used for here. Refused points and failed reads are followed by checks that the
 * earlier values are still there. The last test covers a position, whose text form carries less
 * than its assignment does.
 */
#include "core/container/CZipWrapper.h"
#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaPosition.h"
#include "core/geometry/KaTrafo2d.h"
#include "core/points/KaPoint.h"
#include "core/textio/KaWriter.h"
#include "tests/core/geometry/KeywordText.h"
#include "tests/core/geometry/Trafo2dSamples.h"
#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/support/RecordContainer.h"
#include "tests/support/RecordItemTest.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(KaTrafo2d, TransformsByType)
{
    struct Row {
        const char* label;
        KaTrafo2d trafo;
        double x, y;
        double expectedX, expectedY;
    };
    // Ten coefficients for x come first, then ten for y. Index 9 weights y cubed and index 10 is
    // the constant of y, so (2, 3) gives x = 27 and y = 2.
    std::vector<double> polynomial(20, 0.0);
    polynomial[9] = 1;
    polynomial[10] = 2;
    KaTrafo2d helmert;
    // The order is a0, a1, b0, b1, with x' = a0 + a1*x - b1*y and y' = b0 + b1*x + a1*y. This one
    // is a quarter turn plus a shift: (0, 1) goes to (10 - 1, 20).
    helmert.Set(10.0, 0.0, 20.0, 1.0);
    KaTrafo2d affine;
    affine.Set(1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
    // The projective row puts the constant last in each numerator, unlike the affine one: w =
    // 0.5*2 + 0.25*4 + 1 = 3, x = (1*2 + 2*4 + 3) / 3 and y = (4*2 + 5*4 + 6) / 3.
    const Row rows[] = {
        {"Helmert (1, 0)", helmert, 1, 0, 10, 21},
        {"Helmert (0, 1)", helmert, 0, 1, 9, 20},
        {"affine", affine, 2, 3, 1 + 4 + 9, 4 + 10 + 18},
        {"projective", WithCoefficients(KaTrafo2DProjektiv, {1, 2, 3, 4, 5, 6, 0.5, 0.25}), 2, 4, 13.0 / 3, 34.0 / 3},
        {"polynomial", WithCoefficients(KaTrafo2DPolynomial, polynomial), 2, 3, 27, 2},
    };
    for (const Row& row : rows) {
        double x = row.x, y = row.y;
        EXPECT_TRUE(row.trafo.Transform(&x, &y)) << row.label;
        EXPECT_DOUBLE_EQ(x, row.expectedX) << row.label;
        EXPECT_DOUBLE_EQ(y, row.expectedY) << row.label;
        // The point overload must give the same x and leave the height alone.
        KaPoint point(1, row.x, row.y, 7);
        EXPECT_TRUE(row.trafo.Transform(&point));
        EXPECT_DOUBLE_EQ(point.x, row.expectedX);
        EXPECT_EQ(point.z, 7);
    }
    // Transform has no forward mapping for these two types: it returns false and leaves the
    // coordinates as they were.
    for (eKaTrafo2DType type : {KaTrafo2DNone, KaTrafo2DInvHelmert}) {
        const KaTrafo2d trafo = WithCoefficients(type, {1, 2, 3, 4});
        double x = 2, y = 3;
        EXPECT_FALSE(trafo.Transform(&x, &y)) << type;
        EXPECT_EQ(x, 2);
        EXPECT_EQ(y, 3);
    }
}

TEST(KaTrafo2d, ProjectiveRefusesPointsSentToInfinity)
{
    // w = x + 1: (-1, y) and points within 1e-10 of that line have no image.
    const KaTrafo2d trafo = WithCoefficients(KaTrafo2DProjektiv, {1, 0, 0, 0, 1, 0, 1, 0});
    for (double x : {-1.0, -1.0 + 5e-11, -1.0 - 5e-11}) {
        double tx = x, ty = 3;
        EXPECT_FALSE(trafo.Transform(&tx, &ty)) << x;
        EXPECT_EQ(tx, x);
        EXPECT_EQ(ty, 3);
    }
    KaPoint point(1, -1, 3, 7);
    EXPECT_FALSE(trafo.Transform(&point));
    EXPECT_EQ(point.x, -1);
    // Just outside the band the image is finite.
    double x = -1.0 + 2e-10, y = 3;
    EXPECT_TRUE(trafo.Transform(&x, &y));
    // The image is near -5e9. Rounding x next to -1 shifts w by up to about 5.5e-17, which moves
    // the image by over a thousand, hence the wide tolerance.
    EXPECT_NEAR(x, -1.0 / 2e-10, 1e4);
}

TEST(KaTrafo2d, InverseHelmert)
{
    KaTrafo2d helmert;
    helmert.Set(10.0, 0.0, 20.0, 1.0);
    double x = 10, y = 21;
    EXPECT_TRUE(helmert.TransInvHelmert(&x, &y));
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 0);
    // With a1 and b1 both zero the whole plane maps to (5, 6), so there is nothing to invert and
    // the input must stay unchanged.
    const KaTrafo2d degenerate = WithCoefficients(KaTrafo2DHelmert, {5, 0, 6, 0});
    x = 3, y = 4;
    EXPECT_FALSE(degenerate.TransInvHelmert(&x, &y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}

TEST(KaTrafo2d, MatrixFormRoundTrips)
{
    for (eKaTrafo2DType type : {KaTrafo2DHelmert, KaTrafo2DAffin, KaTrafo2DProjektiv}) {
        const KaTrafo2d trafo = WithCoefficients(type, {1.5, -2, 3, 4.25, -5, 6, 0.125, -0.5});
        KaMatrix matrix(3, 3);
        trafo.BuildMatrix(&matrix);
        KaTrafo2d back;
        back.SetFromMatrix(matrix, type);
        EXPECT_EQ(back.GetType(), type);
        // Only the coefficients the type uses are compared; a Helmert transform ignores the last
        // four values given above.
        for (int i = 0; i < KaTrafo2d::CoefficientCount(type); ++i)
            EXPECT_EQ(back.GetCoefficient(i), trafo.GetCoefficient(i)) << type << ' ' << i;
        // The matrix maps like the transform.
        double x = 0.75, y = -1.5, mx = x, my = y;
        trafo.Transform(&x, &y);
        matrix.PTrans2D(&mx, &my);
        EXPECT_DOUBLE_EQ(mx, x) << type;
        EXPECT_DOUBLE_EQ(my, y) << type;
    }
    KaMatrix matrix(3, 3);
    // A polynomial cannot be expressed as a 3x3 matrix, so BuildMatrix delivers the identity.
    WithCoefficients(KaTrafo2DPolynomial, {1, 2, 3}).BuildMatrix(&matrix);
    EXPECT_TRUE(matrix.IsIdent());
}

TEST(KaTrafo2d, NamesAndIdentity)
{
    const std::vector<std::wstring> names = {L"None", L"Helmert", L"Affin", L"Projektiv", L"Polynomial",
                                             L"Inv. Helmert"};
    for (int type = 0; type < 6; ++type)
        EXPECT_EQ(KaTrafo2d::GetTrafoName(static_cast<eKaTrafo2DType>(type)), names[static_cast<std::size_t>(type)]);
    // A value past the last type yields an empty name.
    EXPECT_EQ(KaTrafo2d::GetTrafoName(static_cast<eKaTrafo2DType>(6)), L"");
    KaTrafo2d trafo = WithCoefficients(KaTrafo2DPolynomial, {9, 9, 9, 9, 9});
    // SetIdent changes the type as well, to a Helmert with a1 = 1; Init is what clears the
    // remaining coefficients.
    trafo.SetIdent();
    EXPECT_EQ(trafo.GetTrafoName(), L"Helmert");
    EXPECT_EQ(trafo.GetCoefficient(1), 1);
    EXPECT_EQ(trafo.GetCoefficient(4), 9) << "beyond the Helmert coefficients nothing changes";
    trafo.Init();
    EXPECT_EQ(trafo.GetType(), KaTrafo2DNone);
    EXPECT_EQ(trafo.GetCoefficient(4), 0);
}

TEST(KaTrafo2d, AffineTextBreaksAfterEveryFourthCoefficient)
{
    KaWriterReset();
    KaTrafo2d affine;
    affine.Set(1.0, 2.5, -3.0, 4.0, 5.0, 6.125);
    std::ostringstream text;
    affine.Write(text);
    // One separating space, then the value right-aligned in 24 characters. A longer value would
    // wrap the unsigned subtraction.
    const auto column = [](const std::string& value) { return ' ' + std::string(24 - value.size(), ' ') + value; };
    EXPECT_EQ(text.str(), "    2\n" + column("1") + column("2.5") + column("-3") + column("4") + "\n" + column("5")
                              + column("6.125"));
}

TEST(KaTrafo2d, DebugLines)
{
    // The capture has to exist before the first call. Three calls leave two entries: a null prefix
    // is accepted, and a transform of type None prints nothing, not even its prefix.
    CapturedDebugOutput output;
    KaTrafo2d helmert;
    helmert.Set(1.0, 2.0, 3.0, 4.0);
    helmert.DbgPrintf("H: ");
    WithCoefficients(KaTrafo2DPolynomial, {}).DbgPrintf(nullptr);
    KaTrafo2d().DbgPrintf("none");
    EXPECT_EQ(output.Writes(), (std::vector<std::string>{"H: Helmert a0 1.000000  a1 2.000000  b0 3.000000  b1 4.000000",
                                                         "Polynom"}));
}

using Trafo2dRecord = RecordItemTest;

TEST_F(Trafo2dRecord, TypeThenAllTwentyCoefficients)
{
    std::vector<double> values(20);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>(i) - 0.5;
    const KaTrafo2d written = WithCoefficients(KaTrafo2DHelmert, values);
    WriteItem([&](CZipWrapper& z) { written.WriteV9(&z); });
    // Four bytes of type plus 20 doubles of 8 bytes; the size does not depend on how many
    // coefficients the type uses.
    ASSERT_EQ(reader.ReadBytesLeft(), 164u);
    KaTrafo2d read;
    ASSERT_TRUE(read.ReadV9(&reader));
    EXPECT_EQ(read.GetType(), KaTrafo2DHelmert);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(read.GetCoefficient(i), values[static_cast<std::size_t>(i)]);

    // A record that ends after the first coefficient: the read fails and the object keeps both its
    // type and its old values, so nothing may be stored before the whole record has been read.
    WriteItem([&](CZipWrapper& z) {
        z.WriteValue(std::int32_t{2});
        z.WriteValue(1.0);
    });
    EXPECT_FALSE(read.ReadV9(&reader));
    EXPECT_EQ(read.GetType(), KaTrafo2DHelmert);
    EXPECT_EQ(read.GetCoefficient(0), -0.5);
}

TEST(KaPosition, PointOfWhichOnlyXAndYAreWritten)
{
    const KaPosition position(3, 4);
    EXPECT_EQ(position.GetId(), 0u);
    EXPECT_EQ(position.x, 3);
    EXPECT_EQ(position.y, 4);
    EXPECT_EQ(position.z, 0);

    KaPosition written(120.5, -7.25);
    written.z = 99;
    written.SetId(5);
    std::ostringstream text;
    written.Write(text);
    // Splitting at white space keeps the check independent of column widths.
    std::istringstream columns(text.str());
    std::vector<std::string> tokens;
    for (std::string token; columns >> token;)
        tokens.push_back(token);
    EXPECT_EQ(tokens, (std::vector<std::string>{"120.5", "-7.25"})) << "x and y only";

    KaPosition read(1, 1);
    read.z = 8;
    // The read runs inside the keyword callback and reports success as 1, while the keyword
    // reader's own success value is 0.
    KeywordText keyword([&read](KaReaderObject* reader) { EXPECT_EQ(read.Read(reader), 1); }, false);
    EXPECT_EQ(keyword.Read("SCREENPOS", "SCREENPOS " + text.str() + "\nEND 1\n"), 0);
    EXPECT_EQ(read.x, 120.5);
    EXPECT_EQ(read.y, -7.25);
    EXPECT_EQ(read.z, 8) << "z is not part of the text";

    // Assignment, unlike the text form, carries the id and z along.
    KaPosition assigned;
    assigned = written;
    EXPECT_EQ(assigned.GetId(), 5u);
    EXPECT_EQ(assigned.z, 99);
    const KaPosition copy(written);
    EXPECT_EQ(copy.x, 120.5);
}

} // namespace
