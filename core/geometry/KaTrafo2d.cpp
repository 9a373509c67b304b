/*
 * Applies plane transformations of several kinds, converts them to and from 3x3 matrices and
 * stores them as text or binary records. All kinds share one coefficient array whose meaning
 * depends on m_type: Helmert and affine keep the shift in x in slot 0, the projective kind in slot
 * 2. Transform, BuildMatrix and SetFromMatrix must therefore agree on the slot order, and stored
 * data relies on it as well.
 */
#include "core/geometry/KaTrafo2d.h"

#include "core/container/CZipWrapper.h"
#include "core/geometry/KaDoubleArrayIO.h"
#include "core/geometry/KaMatrix.h"
#include "core/logging/KaDebugOutput.h"
#include "core/points/KaPoint.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaStreamParser.h"
#include "core/textio/KaWriter.h"
#include "core/util/KaNumberText.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <string_view>
#include <vector>

namespace {

// A projective divisor below this sends the point to infinity.
constexpr double kTinyW = 1e-10;

} // namespace

KaTrafo2d::KaTrafo2d() = default;

KaTrafo2d::~KaTrafo2d() = default;

void KaTrafo2d::Init()
{
    m_type = KaTrafo2DNone;
    m_c.fill(0.0);
}

// Slots from 4 on keep earlier values; Transform does not read them for this type, but WriteV9
// stores them.
void KaTrafo2d::Set(double a0, double a1, double b0, double b1)
{
    m_type = KaTrafo2DHelmert;
    m_c[0] = a0;
    m_c[1] = a1;
    m_c[2] = b0;
    m_c[3] = b1;
}

void KaTrafo2d::Set(double a0, double a1, double a2, double b0, double b1, double b2)
{
    m_type = KaTrafo2DAffin;
    m_c[0] = a0;
    m_c[1] = a1;
    m_c[2] = a2;
    m_c[3] = b0;
    m_c[4] = b1;
    m_c[5] = b2;
}

// A Helmert transformation with a1 = 1 and the rest 0, which gives x = X and y = Y. After Init, by
// contrast, Transform returns false.
void KaTrafo2d::SetIdent() { Set(0.0, 1.0, 0.0, 0.0); }

std::wstring KaTrafo2d::GetTrafoName(eKaTrafo2DType type)
{
    switch (type) {
    case KaTrafo2DNone:
        return L"None";
    case KaTrafo2DHelmert:
        return L"Helmert";
    case KaTrafo2DAffin:
        return L"Affin";
    case KaTrafo2DProjektiv:
        return L"Projektiv";
    case KaTrafo2DPolynomial:
        return L"Polynomial";
    case KaTrafo2DInvHelmert:
        return L"Inv. Helmert";
    }
    // Reached for a number that is no enumerator, which Read and ReadV9 can produce by their
    // casts.
    return {};
}

int KaTrafo2d::CoefficientCount(eKaTrafo2DType type)
{
    switch (type) {
    case KaTrafo2DHelmert:
        return 4;
    case KaTrafo2DAffin:
        return 6;
    case KaTrafo2DProjektiv:
        return 8;
    case KaTrafo2DPolynomial:
        return kCoefficients;
    // KaTrafo2DNone, KaTrafo2DInvHelmert and unknown numbers have no coefficients in the text
    // form.
    default:
        return 0;
    }
}

bool KaTrafo2d::Transform(double* x, double* y) const
{
    // Both inputs are saved first, because *x is overwritten before y is computed. When the result
    // is false, the point is unchanged.
    const double X = *x;
    const double Y = *y;
    const auto& c = m_c;
    switch (m_type) {
    // One factor pair serves rotation and scale. With a0 = 10, a1 = 0, b0 = 20, b1 = 2 the point
    // (3, 4) becomes x = 10 - 2 * 4 = 2 and y = 20 + 2 * 3 = 26.
    case KaTrafo2DHelmert:
        *x = c[0] + c[1] * X - c[3] * Y;
        *y = c[2] + c[3] * X + c[1] * Y;
        return true;
    case KaTrafo2DAffin:
        *x = c[0] + c[1] * X + c[2] * Y;
        *y = c[3] + c[4] * X + c[5] * Y;
        return true;
    case KaTrafo2DProjektiv: {
        const double w = c[6] * X + c[7] * Y + 1.0;
        // Written as a negation so that a NaN divisor is refused too.
        if (!(std::fabs(w) >= kTinyW))
            return false;
        *x = (c[0] * X + c[1] * Y + c[2]) / w;
        *y = (c[3] * X + c[4] * Y + c[5]) / w;
        return true;
    }
    case KaTrafo2DPolynomial: {
        // The order of these terms fixes the meaning of the slots: 0 to 9 belong to x, 10 to 19 to
        // y, each in this sequence.
        const double t[10] = {1.0, X, Y, X * X, X * Y, Y * Y, X * X * X, X * X * Y, X * Y * Y, Y * Y * Y};
        double u = 0.0;
        double v = 0.0;
        for (int k = 0; k < 10; ++k) {
            u += c[static_cast<std::size_t>(k)] * t[k];
            v += c[static_cast<std::size_t>(10 + k)] * t[k];
        }
        *x = u;
        *y = v;
        return true;
    }
    default:
        return false;
    }
}

bool KaTrafo2d::Transform(KaPoint* point) const { return Transform(&point->x, &point->y); }

// Solves the Helmert equations for the source point. The type is not checked: the first four slots
// are read as a0, a1, b0, b1 whatever m_type says, so the caller must know that they are.
bool KaTrafo2d::TransInvHelmert(double* x, double* y) const
{
    const auto& c = m_c;
    // The square of the scale. At 0 every point falls on the shift and there is no way back. For
    // the example in Transform, d is 4 and (2, 26) gives x = (2 * 26 - 40) / 4 = 3 and y = (20 - 2
    // * 2) / 4 = 4.
    const double d = c[1] * c[1] + c[3] * c[3];
    if (d == 0.0)
        return false;
    const double X = *x;
    const double Y = *y;
    *x = (c[1] * X + c[3] * Y - (c[0] * c[1] + c[2] * c[3])) / d;
    *y = (c[0] * c[3] - c[2] * c[1] + (c[1] * Y - c[3] * X)) / d;
    return true;
}

bool KaTrafo2d::TransInvHelmert(KaPoint* point) const { return TransInvHelmert(&point->x, &point->y); }

void KaTrafo2d::BuildMatrix(KaMatrix* matrix) const
{
    const auto& c = m_c;
    // Row by row, for column vectors (x, y, 1). The Helmert values 10, 0, 20, 2 give the rows 0 -2
    // 10, 2 0 20 and 0 0 1.
    double m[9];
    switch (m_type) {
    case KaTrafo2DHelmert:
        m[0] = c[1], m[1] = -c[3], m[2] = c[0], m[3] = c[3], m[4] = c[1], m[5] = c[2];
        break;
    case KaTrafo2DAffin:
        m[0] = c[1], m[1] = c[2], m[2] = c[0], m[3] = c[4], m[4] = c[5], m[5] = c[3];
        break;
    case KaTrafo2DProjektiv:
        m[0] = c[0], m[1] = c[1], m[2] = c[2], m[3] = c[3], m[4] = c[4], m[5] = c[5];
        break;
    // The polynomial has no 3x3 form; it gets the identity, like a transformation without type.
    default:
        matrix->SetIdent();
        return;
    }
    m[6] = m_type == KaTrafo2DProjektiv ? c[6] : 0.0;
    m[7] = m_type == KaTrafo2DProjektiv ? c[7] : 0.0;
    m[8] = 1.0;
    // The elements of KaMatrix are counted from 1, the local array from 0.
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col)
            matrix->SetElem(r + 1, col + 1, m[r * 3 + col]);
    }
}

// The reverse of BuildMatrix. Element (3, 3) is not read, so a projective matrix must already be
// scaled to have 1 there.
void KaTrafo2d::SetFromMatrix(const KaMatrix& m, eKaTrafo2DType type)
{
    m_type = type;
    auto& c = m_c;
    switch (type) {
    case KaTrafo2DHelmert:
        // Takes only the first column and the shift; elements (1, 2) and (2, 2) are assumed to fit
        // the Helmert form.
        c[1] = m.GetElem(1, 1), c[0] = m.GetElem(1, 3), c[3] = m.GetElem(2, 1), c[2] = m.GetElem(2, 3);
        break;
    case KaTrafo2DAffin:
        c[1] = m.GetElem(1, 1), c[2] = m.GetElem(1, 2), c[0] = m.GetElem(1, 3);
        c[4] = m.GetElem(2, 1), c[5] = m.GetElem(2, 2), c[3] = m.GetElem(2, 3);
        break;
    case KaTrafo2DProjektiv:
        c[0] = m.GetElem(1, 1), c[1] = m.GetElem(1, 2), c[2] = m.GetElem(1, 3);
        c[3] = m.GetElem(2, 1), c[4] = m.GetElem(2, 2), c[5] = m.GetElem(2, 3);
        c[6] = m.GetElem(3, 1), c[7] = m.GetElem(3, 2);
        break;
    // Other types change m_type only and leave the coefficients as they were.
    default:
        break;
    }
}

int KaTrafo2d::Read(KaReaderObject* reader)
{
    KaStreamParser tokens = reader->GetStreamParser();
    const auto type = static_cast<eKaTrafo2DType>(tokens.GetInt());
    const std::vector<double> values = KaDoubleArrayIO::ReadNumbers(reader, CoefficientCount(type));
    // Assigned after the numbers are in, so an exception while reading leaves the object
    // unchanged.
    m_type = type;
    std::copy(values.begin(), values.end(), m_c.begin());
    return 1;
}

int KaTrafo2d::ReadV50(KaReaderObject* reader)
{
    KaStreamParser tokens = reader->GetStreamParser();
    const std::int32_t old = tokens.GetInt();
    // Indexed by the type number of the old format: 0 is projective, 1 affine, 2 Helmert, 3
    // polynomial.
    constexpr eKaTrafo2DType kOldTypes[] = {KaTrafo2DProjektiv, KaTrafo2DAffin, KaTrafo2DHelmert,
                                            KaTrafo2DPolynomial};
    // An unknown number leaves the object unchanged and no coefficients are read, yet the result
    // is 1 as well.
    if (old < 0 || old > 3)
        return 1;
    const eKaTrafo2DType type = kOldTypes[old];
    const std::vector<double> values = KaDoubleArrayIO::ReadNumbers(reader, CoefficientCount(type));
    m_type = type;
    std::copy(values.begin(), values.end(), m_c.begin());
    return 1;
}

std::ostream& KaTrafo2d::Write(std::ostream& os) const
{
    char text[32];
    // to_chars ignores the locale, so the decimal sign is always a point. The returned view refers
    // to the shared buffer and must be written before the next call.
    auto put = [&](auto value, auto... format) {
        const auto result = std::to_chars(text, text + sizeof text, value, format...);
        return std::string_view(text, static_cast<std::size_t>(result.ptr - text));
    };
    os << w4 << put(static_cast<std::int32_t>(m_type)) << Kaendl << p16;
    const int count = CoefficientCount(m_type);
    for (int i = 0; i < count; ++i) {
        os << w19 << put(m_c[static_cast<std::size_t>(i)], std::chars_format::general, 16);
        if (i % 4 == 3)
            os << Kaendl;
    }
    return os;
}

bool KaTrafo2d::ReadV9(CZipWrapper* zip)
{
    std::int32_t type = 0;
    std::vector<double> values;
    // Tested in record order, the type before the numbers; the members are touched only when both
    // were read. The record holds kCoefficients numbers for every type.
    if (!zip || !zip->ReadValue(type) || !KaDoubleArrayIO::Read(zip, kCoefficients, &values))
        return false;
    m_type = static_cast<eKaTrafo2DType>(type);
    std::copy(values.begin(), values.end(), m_c.begin());
    return true;
}

bool KaTrafo2d::WriteV9(CZipWrapper* zip) const
{
    return zip && zip->WriteValue(static_cast<std::int32_t>(m_type))
           && KaDoubleArrayIO::Write(zip, m_c.data(), kCoefficients);
}

void KaTrafo2d::DbgPrintf(const char* label) const
{
    // A null label counts as empty, since it goes to a %s.
    const char* l = label ? label : "";
    const auto& c = m_c;
    switch (m_type) {
    case KaTrafo2DHelmert:
        dbgputs(StringPrintfC("%sHelmert a0 %f  a1 %f  b0 %f  b1 %f", l, c[0], c[1], c[2], c[3]).c_str());
        break;
    case KaTrafo2DAffin:
        dbgputs(StringPrintfC("%sAffin   a0 %f  a1 %f  a2 %f  b0 %f  b1 %f  b2 %f", l, c[0], c[1], c[2], c[3], c[4],
                              c[5])
                    .c_str());
        break;
    case KaTrafo2DProjektiv:
        dbgputs(StringPrintfC("%sProjektiv  %f %f %f %f %f %f %f %f", l, c[0], c[1], c[2], c[3], c[4], c[5], c[6],
                              c[7])
                    .c_str());
        break;
    // Only the name is logged here, without the coefficients.
    case KaTrafo2DPolynomial:
        dbgputs(StringPrintfC("%sPolynom", l).c_str());
        break;
    default:
        break;
    }
}
