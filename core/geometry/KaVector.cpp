#include "core/geometry/KaVector.h"

#include "core/container/CZipWrapper.h"
#include "core/geometry/KaDoubleArrayIO.h"
#include "core/logging/KaDebugOutput.h"
#include "core/points/KaPoint.h"
#include "core/util/KaNumberText.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

const KaVector KaVector::kXaxis2D(1.0, 0.0);
const KaVector KaVector::kYaxis2D(0.0, 1.0);
const KaVector KaVector::kXaxis3D(1.0, 0.0, 0.0);
const KaVector KaVector::kYaxis3D(0.0, 1.0, 0.0);
const KaVector KaVector::kZaxis3D(0.0, 0.0, 1.0);

KaVector::KaVector(std::int32_t n)
    : m_elements(m_builtIn)
{
    init(n);
}

KaVector::KaVector(const KaVector& other)
    : m_elements(m_builtIn)
{
    init(other.m_length);
    if (m_heap)
        std::copy_n(other.m_elements, m_length, m_elements);
    else
        std::copy_n(other.m_builtIn, kBuiltIn, m_builtIn);
}

KaVector::KaVector(KaVector&& other) noexcept
    : m_elements(m_builtIn)
    , m_length(other.m_length)
{
    std::copy_n(other.m_builtIn, kBuiltIn, m_builtIn);
    if (other.m_heap) {
        m_heap = std::move(other.m_heap);
        m_elements = m_heap.get();
        other.m_elements = other.m_builtIn;
        other.m_length = 0;
    }
}

KaVector::KaVector(double x, double y)
    : m_elements(m_builtIn)
    , m_builtIn{x, y, 0.0, 1.0}
    , m_length(2)
{
}

KaVector::KaVector(double x, double y, double z)
    : m_elements(m_builtIn)
    , m_builtIn{x, y, z, 1.0}
    , m_length(3)
{
}

KaVector::KaVector(double x, double y, double z, double w)
    : m_elements(m_builtIn)
    , m_builtIn{x, y, z, w}
    , m_length(4)
{
}

KaVector::KaVector(const KaPoint& point, eKaVectorType type)
    : KaVector(point.x, point.y, point.z)
{
    switch (type) {
    case KaVectorXY0:
        m_builtIn[2] = 0.0;
        break;
    case KaVectorXY1:
        m_builtIn[2] = 1.0;
        break;
    case KaVectorXYZ:
        break;
    default:
        m_builtIn[3] = 0.0;
        m_length = 4;
        break;
    }
}

KaVector::KaVector(KaReaderObject* reader)
    : m_elements(m_builtIn)
{
    Read(reader);
}

KaVector::~KaVector() = default;

KaVector& KaVector::operator=(const KaVector& other)
{
    if (this != &other) {
        for (std::int32_t i = 1; i <= m_length; ++i)
            m_elements[i - 1] = other.At(i);
    }
    return *this;
}

void KaVector::init(std::int32_t n)
{
    m_length = std::max(n, 0);
    std::fill_n(m_builtIn, kBuiltIn, 0.0);
    if (m_length > kBuiltIn) {
        m_heap = std::make_unique<double[]>(static_cast<std::size_t>(m_length));
        m_elements = m_heap.get();
    } else {
        m_heap.reset();
        m_elements = m_builtIn;
    }
}

double KaVector::At(std::int32_t i) const
{
    const std::int32_t stored = m_heap ? m_length : kBuiltIn;
    return i >= 1 && i <= stored ? m_elements[i - 1] : 0.0;
}

void KaVector::Assign(const double* values, std::int32_t n)
{
    init(n);
    std::copy_n(values, m_length, m_elements);
}

KaPoint KaVector::GetAsKaPoint() const
{
    return KaPoint(0, At(1), At(2), At(3), 0);
}

KaVector KaVector::operator+(const KaVector& other) const
{
    KaVector sum(*this);
    return sum += other;
}

KaVector KaVector::operator-(const KaVector& other) const
{
    KaVector difference(*this);
    return difference -= other;
}

KaVector KaVector::operator*(double factor) const
{
    KaVector product(*this);
    return product *= factor;
}

KaVector KaVector::operator/(double divisor) const
{
    KaVector quotient(*this);
    return quotient /= divisor;
}

double KaVector::operator*(const KaVector& other) const
{
    double sum = 0.0;
    for (std::int32_t i = 1; i <= other.m_length; ++i)
        sum += At(i) * other.m_elements[i - 1];
    return sum;
}

KaVector KaVector::operator%(const KaVector& other) const
{
    return KaVector(At(2) * other.At(3) - At(3) * other.At(2), At(3) * other.At(1) - At(1) * other.At(3),
                    At(1) * other.At(2) - At(2) * other.At(1));
}

KaVector& KaVector::operator+=(const KaVector& other)
{
    for (std::int32_t i = 1; i <= m_length; ++i)
        m_elements[i - 1] += other.At(i);
    return *this;
}

KaVector& KaVector::operator-=(const KaVector& other)
{
    for (std::int32_t i = 1; i <= m_length; ++i)
        m_elements[i - 1] -= other.At(i);
    return *this;
}

KaVector& KaVector::operator*=(double factor)
{
    for (std::int32_t i = 0; i < m_length; ++i)
        m_elements[i] *= factor;
    return *this;
}

KaVector& KaVector::operator/=(double divisor)
{
    return *this *= 1.0 / divisor;
}

bool KaVector::operator==(const KaVector& other) const
{
    return m_length == other.m_length && std::equal(m_elements, m_elements + m_length, other.m_elements);
}

double KaVector::Abs() const
{
    return std::sqrt(*this * *this);
}

KaVector& KaVector::Normalize()
{
    const double length = Abs();
    if (length > 0.0)
        *this /= length;
    return *this;
}

bool KaVector::IsNormalized(double tolerance) const
{
    const double length = Abs();
    return 1.0 - tolerance <= length && length <= 1.0 + tolerance;
}

void KaVector::Clear()
{
    std::fill_n(m_elements, m_length, 0.0);
}

void KaVector::ChangeType(eKaVectorType type)
{
    if (m_length == 3 && type == KaVectorXYZ0) {
        m_length = 4;
        m_elements[3] = 1.0;
    } else if (m_length == 4 && type != KaVectorXYZ0) {
        m_length = 3;
        if (type == KaVectorXY0)
            m_elements[2] = 0.0;
        else if (type == KaVectorXY1)
            m_elements[2] = 1.0;
    }
}

int KaVector::Read(KaReaderObject* reader)
{
    const std::int32_t length = KaDoubleArrayIO::ReadCount(reader);
    const std::vector<double> values = KaDoubleArrayIO::ReadNumbers(reader, length);
    Assign(values.data(), length);
    return 1;
}

std::ostream& KaVector::Write(std::ostream& os) const
{
    return os;
}

bool KaVector::ReadV9(CZipWrapper* zip)
{
    std::int32_t length = 0;
    std::vector<double> values;
    if (!zip || !zip->ReadValue(length) || !KaDoubleArrayIO::Read(zip, length, &values))
        return false;
    Assign(values.data(), length);
    return true;
}

bool KaVector::WriteV9(CZipWrapper* zip) const
{
    return zip && zip->WriteValue(m_length) && KaDoubleArrayIO::Write(zip, m_elements, m_length);
}

std::string KaVector::AsString() const
{
    std::string text = "[ ";
    for (std::int32_t i = 0; i < m_length; ++i)
        text += StringPrintfC("% .6f   ", m_elements[i]);
    return text + "]";
}

void KaVector::DbgPrintf(const char* label) const
{
    dbgputs("\n[KaVector::DbgPrintf : 297] ");
    std::string text = label ? std::string(label) + " " : std::string();
    for (std::int32_t i = 0; i < m_length; ++i)
        text += StringPrintfC("%.7f   ", m_elements[i]);
    text += StringPrintfC(" (%.7f)", Abs());
    dbgputs(text.c_str());
}

bool CalcArbitaryAlg(KaVector* xAxis, KaVector* yAxis, const KaVector& normal)
{
    constexpr double kLimit = 1.0 / 64.0;
    const KaVector n(normal[1], normal[2], normal[3]);
    const bool nearZ = std::fabs(n[1]) < kLimit && std::fabs(n[2]) < kLimit;
    KaVector x = (nearZ ? KaVector::kYaxis3D : KaVector::kZaxis3D) % n;
    x.Normalize();
    KaVector y = n % x;
    y.Normalize();
    if (xAxis)
        *xAxis = x;
    if (yAxis)
        *yAxis = y;
    return true;
}
