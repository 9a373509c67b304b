#pragma once
// Dense row-major matrix of doubles with rows and columns numbered from 1, its direct solvers, rotations
// and projective point maps; up to 16 elements live in built-in storage.

#include "core/KasoExport.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

class CZipWrapper;
class KaMatrix;
class KaPoint;
class KaPointList;
class KaReaderObject;
class KaVector;
class KaVector3d;

// Solves A · X = B by Gauss elimination with relative maximum pivot; A (n x n) and B (n x m) are changed
// in place and B then holds X. 0 when solved, 1 when a row sum, the best pivot ratio or the last pivot is
// below 1e-10.
KASO_API int GaussLoeserRelMax(KaMatrix& A, KaMatrix& B);
// Back substitution with the upper triangle of U (elements below the diagonal are not read). 0 when solved;
// 1, leaving B as it was, when a diagonal element is 0.
KASO_API int DreieckLoeserOben(const KaMatrix& U, KaMatrix& B);
// Determinant by the same pivot search; 0 when a row sum, a pivot ratio or the last pivot is below 1e-10.
KASO_API double Det(const KaMatrix& matrix);

// The normal of the plane z = 0 of the system that the 4 x 4 matrix maps to world coordinates, as a
// 3-element unit vector; false when the matrix maps the origin or a unit axis point to infinity.
KASO_API bool CalcNormVect(KaVector* normal, const KaMatrix& matrix);
// Map x, y (x, y, z) of every point projectively with a 3 x 3 (4 x 4) matrix; a point the matrix sends to
// infinity stays as it is. The number of points visited, 0 for a null list.
KASO_API int Transform2D(KaPointList* list, const KaMatrix& matrix);
KASO_API int Transform3D(KaPointList* list, const KaMatrix& matrix);

class KASO_API KaMatrix {
public:
    // One row, indexed by column numbers from 1.
    template <class Element>
    class RowOf {
    public:
        explicit RowOf(Element* first) : m_first(first) {}
        Element& operator[](std::int32_t column) const { return m_first[column - 1]; }

    private:
        Element* m_first;
    };
    using Row = RowOf<double>;
    using ConstRow = RowOf<const double>;

    // rows x cols zeros.
    KaMatrix(std::int32_t rows, std::int32_t cols);
    KaMatrix(const KaMatrix& other);
    KaMatrix(KaMatrix&& other) noexcept;
    // rows x cols values in storage order.
    KaMatrix(const double* values, std::int32_t rows, std::int32_t cols);
    virtual ~KaMatrix();

    // Copies as many elements as this matrix holds, in storage order, and keeps its size; elements the
    // other matrix does not store read as 0.
    KaMatrix& operator=(const KaMatrix& other);
    // Becomes rows x cols with fresh storage and takes the values in storage order.
    KaMatrix& Set(const double* values, std::int32_t rows, std::int32_t cols);

    std::int32_t GetZeilen() const { return m_rows; }
    std::int32_t GetSpalten() const { return m_cols; }

    // Row r; neither number is checked.
    Row operator[](std::int32_t r) { return Row(m_elements + (r - 1) * m_cols); }
    ConstRow operator[](std::int32_t r) const { return ConstRow(m_elements + (r - 1) * m_cols); }
    double GetElem(std::int32_t r, std::int32_t c) const { return m_elements[(r - 1) * m_cols + c - 1]; }
    double GetElemZeroIndex(std::int32_t r, std::int32_t c) const { return m_elements[r * m_cols + c]; }
    double SetElem(std::int32_t r, std::int32_t c, double value)
    {
        return m_elements[(r - 1) * m_cols + c - 1] = value;
    }

    // Row r (Zeile) into v, resp. v into row r, for as many elements as both hold.
    void GetLine(std::int32_t r, KaVector* v) const;
    void SetLine(std::int32_t r, const KaVector& v);
    // Column c (Spalte) likewise; element i of v is row i.
    void GetRow(std::int32_t c, KaVector* v) const;
    void SetRow(std::int32_t c, const KaVector& v);
    void SwapLines(std::int32_t r1, std::int32_t r2);
    // Row target += factor · row source over the columns from ... to; to = -1 is the last column.
    void AddLines(std::int32_t target, std::int32_t source, std::int32_t from, double factor, std::int32_t to = -1);
    void MultLine(std::int32_t row, std::int32_t from, double factor, std::int32_t to = -1);
    void Clear();
    // Zeros with 1 on the diagonal.
    void SetIdent();
    // No element off the diagonal differs from 0, and none on it from both 0 and 1.
    bool IsIdent() const;
    KaMatrix Transpose() const;

    KaMatrix operator*(const KaMatrix& other) const;
    // Vector of length rows: element i = sum over the columns c of M(i, c) · v(c).
    KaVector operator*(const KaVector& v) const;
    KaMatrix operator*(double factor) const;
    KaMatrix operator/(double divisor) const;
    // Element-wise over this matrix's size.
    KaMatrix operator+(const KaMatrix& other) const;
    KaMatrix operator-(const KaMatrix& other) const;
    // this = this · other; other is square of size cols.
    KaMatrix& operator*=(const KaMatrix& other);
    KaMatrix& operator*=(double factor);
    KaMatrix& operator/=(double divisor);
    KaMatrix& operator+=(const KaMatrix& other);
    KaMatrix& operator-=(const KaMatrix& other);

    double Det() const { return ::Det(*this); }
    // Determinant of the first nine elements taken as a 3 x 3 row-major matrix.
    double Sarrus() const;
    // Solves this 3 x 3 system for b by Cramer's rule. When the determinant is 0 the result is the zero
    // vector and status (when given) is 1, else 0.
    KaVector Cramer(const KaVector& b, int* status = nullptr) const;
    int GaussLoeserRelMax(KaMatrix& B) { return ::GaussLoeserRelMax(*this, B); }
    int DreieckLoeserOben(KaMatrix& B) const { return ::DreieckLoeserOben(*this, B); }
    // Inverts in place; status (when given) gets 0, or 1 for a singular matrix, which then holds an
    // intermediate of the elimination.
    KaMatrix& Invert(int* status = nullptr);
    // Adds the observation v = (coefficients, observed value) to an augmented normal-equation matrix:
    // M(i, k) += v(i) · v(k).
    void CalcNGLAN(const KaVector& v);
    // Solves the augmented normal equations of n = (cols - 1) / 2 unknowns: rows 1..n hold N (upper
    // triangle), the right-hand side in column n + 1 and the identity in columns n + 2..2n + 1; M(n + 1,
    // n + 1) holds the sum of the squared observations. x gets N⁻¹ · n. The result is the sum of the squared
    // residuals, which replaces M(n + 1, n + 1) by s / r; 0 when that sum is not above 0 (x is filled all
    // the same) or, leaving x as it was, when N is singular. status (when given) gets 0 when x was
    // solved and 1 when N is singular: not positive definite, or a column of the observations (nearly) a
    // combination of the ones before it (its radicand not above 1e-12 of its diagonal element).
    double Cholesky(KaVector* x, int* status = nullptr);

    // Top-left 3 x 3 block = Ry(a1) · Rx(a2) · Rz(a3), angles in radians.
    KaMatrix& MakeRotMatrix(double a1, double a2, double a3);
    // Columns 1 to 3 of the top-left 3 x 3 block = the orthonormal frame of x along p1 - p0 and y towards
    // p2; unchanged, with ok false, for coinciding or collinear points.
    KaMatrix& MakeRotMatrix(const KaVector& p0, const KaVector& p1, const KaVector& p2, bool* ok = nullptr);
    // Identity with the elements of the rotation about one axis.
    KaMatrix& RotXAxis(double angle);
    KaMatrix& RotYAxis(double angle);
    KaMatrix& RotZAxis(double angle);
    // The angles of MakeRotMatrix(a1, a2, a3) in the order a2 (x rotation), a1 (y rotation), a3; at
    // a2 = ±90° a3 is 0.
    void GetRotAngles(double* xAngle, double* yAngle, double* zAngle) const;
    // The 3 x 3 rotation that turns unit vector a into unit vector b (identity at the current size when
    // they agree). Always true.
    bool CalcRotMatAlignVector(const KaVector& a, const KaVector& b);
    // Angle in radians between the images of (0, 0, 1) under both matrices.
    double CalcAngle(const KaMatrix& other) const;
    // |this · (0, 0, 1) + other · (0, 0, 1)| > 1.42.
    bool IsLookingInSameDirection(const KaMatrix& other) const;

    // Projective maps with the first 9 (16) elements as a 3 x 3 (4 x 4) row-major matrix; false, leaving the
    // coordinates as they are, when |w| < 1e-10.
    bool PTrans2D(double* x, double* y) const;
    bool PTrans2D(KaPoint* point) const;
    bool PTrans2D(KaVector3d& vector) const;
    bool PTrans3D(double* x, double* y, double* z) const;
    bool PTrans3D(KaPoint* point) const;

    // Text form: rows, cols, then the values row by row; any token but a number reads as 0. Throws the
    // parser status for a negative size or a value missing before the end of the block, leaving the matrix
    // as it was.
    int Read(KaReaderObject* reader);
    // Matrices are stored only as binary records: writes nothing.
    std::ostream& Write(std::ostream& os) const;
    // Binary record: int32 rows, int32 cols, then the doubles row by row. A record that is short or
    // announces a negative size gives false and leaves the matrix as it was.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

    // Each element "%11.7f ", each row ended by "\n".
    std::string AsString() const;
    // Each row as a text of its own to the debugger output, after the message when one is given.
    void DbgPrintf() const;
    void DbgPrintf(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    static constexpr std::int32_t kBuiltIn = 16;

    std::int32_t Count() const { return m_rows * m_cols; }
    // Becomes rows x cols zeros in fresh storage.
    void Resize(std::int32_t rows, std::int32_t cols);
    // Storage element i (from 0), or 0 beyond the storage (the built-in slots count as storage).
    double Stored(std::int32_t i) const;
    // The image of (0, 0, 1).
    KaVector ViewAxis() const;
    std::string RowText(std::int32_t r) const;

    double* m_elements;
    double m_builtIn[kBuiltIn] = {};
    std::unique_ptr<double[]> m_heap;
    std::int32_t m_rows = 0;
    std::int32_t m_cols = 0;
};
