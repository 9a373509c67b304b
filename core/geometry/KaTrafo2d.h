#pragma once
// Plane coordinate transformation of one of four kinds (Helmert similarity, affine, projective, cubic
// polynomial), held as a type code and twenty coefficients.

#include "core/KasoExport.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

class CZipWrapper;
class KaMatrix;
class KaPoint;
class KaReaderObject;

enum eKaTrafo2DType : std::int32_t {
    KaTrafo2DNone = 0,
    KaTrafo2DHelmert = 1,    // x' = c0 + c1·x − c3·y; y' = c2 + c3·x + c1·y
    KaTrafo2DAffin = 2,      // x' = c0 + c1·x + c2·y; y' = c3 + c4·x + c5·y
    KaTrafo2DProjektiv = 3,  // (c0·x + c1·y + c2, c3·x + c4·y + c5) / (c6·x + c7·y + 1)
    KaTrafo2DPolynomial = 4, // x' = Σ c(k)·t(k), y' = Σ c(10+k)·t(k); t = 1, x, y, x², xy, y², x³, x²y, xy², y³
    KaTrafo2DInvHelmert = 5, // no transformation of its own
};

class KASO_API KaTrafo2d {
public:
    static constexpr int kCoefficients = 20;

    // Type None, all coefficients 0.
    KaTrafo2d();
    KaTrafo2d(const KaTrafo2d& other) = default;
    KaTrafo2d& operator=(const KaTrafo2d& other) = default;
    virtual ~KaTrafo2d();

    void Init();
    void Set(const KaTrafo2d& other) { *this = other; }
    // Helmert with c0 ... c3, resp. affine with c0 ... c5.
    void Set(double a0, double a1, double b0, double b1);
    void Set(double a0, double a1, double a2, double b0, double b1, double b2);
    // Helmert (0, 1, 0, 0); c4 ... c19 stay.
    void SetIdent();

    eKaTrafo2DType GetType() const { return m_type; }
    void SetType(eKaTrafo2DType type) { m_type = type; }
    double GetCoefficient(int i) const { return m_c[static_cast<std::size_t>(i)]; }
    void SetCoefficient(int i, double value) { m_c[static_cast<std::size_t>(i)] = value; }

    std::wstring GetTrafoName() const { return GetTrafoName(m_type); }
    // "None", "Helmert", "Affin", "Projektiv", "Polynomial", "Inv. Helmert"; empty for other codes.
    static std::wstring GetTrafoName(eKaTrafo2DType type);

    // In place by the type; true for types 1 to 4, false (values unchanged) for the others and for a
    // projective transform that sends the point to infinity (|w| < 1e-10).
    bool Transform(double* x, double* y) const;
    bool Transform(KaPoint* point) const;
    // The inverse of the Helmert formula of c0 ... c3, whatever the type; false (unchanged) when
    // c1² + c3² is 0.
    bool TransInvHelmert(double* x, double* y) const;
    bool TransInvHelmert(KaPoint* point) const;

    // The 3 x 3 matrix on (x, y, 1) into the top-left block; types without one give the identity.
    void BuildMatrix(KaMatrix* matrix) const;
    // Sets the type, then for Helmert, affine and projective the coefficients from the matrix form.
    void SetFromMatrix(const KaMatrix& matrix, eKaTrafo2DType type);

    // Text form: the type, then its 4, 6, 8 or 20 coefficients; a token that is no number counts 0.
    // Returns 1; throws the parser status for a missing type or a brace or the end among the values.
    int Read(KaReaderObject* reader);
    // Older text form: an old code (0 projective, 1 affine, 2 Helmert, 3 polynomial; others leave the
    // type and read no values), then the values.
    int ReadV50(KaReaderObject* reader);
    std::ostream& Write(std::ostream& os) const;
    // Binary record: int32 type, then all 20 coefficients. A short record gives false and leaves the
    // transform as it was.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

    // One debug line of the Helmert, affine and projective coefficients, after the label.
    void DbgPrintf(const char* label) const;

    // Coefficients each type uses: 4, 6, 8, 20, else 0.
    static int CoefficientCount(eKaTrafo2DType type);

private:
    eKaTrafo2DType m_type = KaTrafo2DNone;
    std::array<double, kCoefficients> m_c{};
};
