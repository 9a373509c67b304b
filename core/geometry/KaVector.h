#pragma once
// Dense vector of doubles with elements numbered from 1; up to four elements live in built-in slots.

#include "core/KasoExport.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

class CZipWrapper;
class KaPoint;
class KaReaderObject;
class KaVector;

// The arbitrary-axis rule of the DXF format: the x axis is (0, 1, 0) × normal when both |normal.x| and
// |normal.y| are below 1/64, else (0, 0, 1) × normal; y = normal × x. Both normalised, written into
// 3-element vectors.
KASO_API bool CalcArbitaryAlg(KaVector* xAxis, KaVector* yAxis, const KaVector& normal);

// How a point becomes a vector.
enum eKaVectorType : std::int32_t {
    KaVectorXY0 = 0,  // x, y, 0
    KaVectorXY1 = 1,  // x, y, 1
    KaVectorXYZ = 2,  // x, y, z
    KaVectorXYZ0 = 3, // x, y, z, 0
};

class KASO_API KaVector {
public:
    static const KaVector kXaxis2D;
    static const KaVector kYaxis2D;
    static const KaVector kXaxis3D;
    static const KaVector kYaxis3D;
    static const KaVector kZaxis3D;

    // n zeros.
    explicit KaVector(std::int32_t n);
    KaVector(const KaVector& other);
    KaVector(KaVector&& other) noexcept;
    // The two- and three-value forms set the built-in slots beyond the length to (…, 0, 1.0): products
    // with a 4 x 4 matrix read a 3-element vector as a homogeneous point.
    KaVector(double x, double y);
    KaVector(double x, double y, double z);
    KaVector(double x, double y, double z, double w);
    // A type outside the table gives (x, y, z, 0).
    KaVector(const KaPoint& point, eKaVectorType type);
    // Reads the text form.
    explicit KaVector(KaReaderObject* reader);
    virtual ~KaVector();

    // Copies as many elements as this vector holds and keeps its length; elements the other vector does
    // not store read as 0.
    KaVector& operator=(const KaVector& other);

    // Element i, counted from 1; not checked.
    double& operator[](std::int32_t i) { return m_elements[i - 1]; }
    const double& operator[](std::int32_t i) const { return m_elements[i - 1]; }
    double GetElem(std::int32_t i) const { return m_elements[i - 1]; }
    void SetElem(std::int32_t i, double value) { m_elements[i - 1] = value; }
    std::int32_t GetSize() const { return m_length; }
    // Id 0, x, y, z from elements 1 to 3, control flags 0.
    KaPoint GetAsKaPoint() const;

    // Element-wise over this vector's length.
    KaVector operator+(const KaVector& other) const;
    KaVector operator-(const KaVector& other) const;
    KaVector operator*(double factor) const;
    KaVector operator/(double divisor) const;
    // Dot product over the other vector's length.
    double operator*(const KaVector& other) const;
    // Cross product of the first three elements.
    KaVector operator%(const KaVector& other) const;
    KaVector& operator+=(const KaVector& other);
    KaVector& operator-=(const KaVector& other);
    KaVector& operator*=(double factor);
    KaVector& operator/=(double divisor);
    // Same length and exactly the same elements.
    bool operator==(const KaVector& other) const;
    bool operator!=(const KaVector& other) const { return !(*this == other); }

    // Euclidean length.
    double Abs() const;
    // Scales to length 1 in place; a zero vector stays as it is.
    KaVector& Normalize();
    bool IsNormalized(double tolerance) const;
    void Clear();
    // Length 3 and KaVectorXYZ0 gives length 4 with element 4 = 1.0; length 4 and any other type gives
    // length 3 with element 3 = 0, 1.0 or kept. Other lengths stay as they are.
    void ChangeType(eKaVectorType type);

    // Text form: the length, then the values; any token but a number reads as 0. Throws the parser status
    // for a negative length or a value missing before the end of the block, leaving the vector as it was.
    int Read(KaReaderObject* reader);
    // Vectors are stored only as binary records: writes nothing.
    std::ostream& Write(std::ostream& os) const;
    // Binary record: int32 length, then the doubles. A record that is short or announces a negative
    // length gives false and leaves the vector as it was.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

    std::string AsString() const;
    void DbgPrintf(const char* label = nullptr) const;

private:
    friend class KaMatrix;

    static constexpr std::int32_t kBuiltIn = 4;

    // Sets the length and zeroes storage of that size.
    void init(std::int32_t n);
    // Element i, or 0 beyond the storage (the built-in slots count as storage).
    double At(std::int32_t i) const;
    void Assign(const double* values, std::int32_t n);

    double* m_elements;
    double m_builtIn[kBuiltIn] = {};
    std::unique_ptr<double[]> m_heap;
    std::int32_t m_length = 0;
};
