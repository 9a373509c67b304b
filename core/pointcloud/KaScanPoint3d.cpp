/*
 * Builds scan points from other point types, derives grey values and writes a point as a line of
 * text. WriteAscii collects the line in a LineText buffer on the stack and hands it to the file in
 * one call. Its intensity comes from GetIntensity, which falls back on Luminance; GrayIntensity
 * has its own weights and ignores the intensity byte.
 */
#include "core/pointcloud/KaScanPoint3d.h"

#include "core/geometry/KaPoint3d.h"
#include "core/points/KaPoint.h"

#include <charconv>
#include <cstring>

// Four doubles (32), six floats (24), two bytes with two of padding and two colour words (8) make
// 68, rounded up to 72 for the alignment of the doubles.
static_assert(sizeof(KaScanPoint3d) == 72, "a scan point takes 72 bytes");

namespace {

// One text line built from numbers, locale-free.
class LineText {
public:
    // printf "%<width>.<precision>f".
    void Fixed(double value, int precision, int width)
    {
        // The largest double has 309 digits before the point; with sign, point and 9 decimals that
        // makes 320 characters.
        char text[400];
        const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
        Pad(text, result.ptr, width);
    }
    // printf "%<width>d".
    void Int(int value, int width)
    {
        char text[16];
        const auto result = std::to_chars(text, text + sizeof text, value);
        Pad(text, result.ptr, width);
    }
    void Char(char c) { m_text[m_size++] = c; }
    bool WriteTo(std::FILE* file) const { return std::fwrite(m_text, 1, m_size, file) == m_size; }

private:
    void Pad(const char* begin, const char* end, int width)
    {
        // Text longer than width is written whole, as printf does.
        const int length = static_cast<int>(end - begin);
        for (int i = length; i < width; ++i)
            m_text[m_size++] = ' ';
        std::memcpy(m_text + m_size, begin, static_cast<std::size_t>(length));
        m_size += static_cast<std::size_t>(length);
    }

    // Three coordinates of at most 400 characters each, four small numbers, blanks and the line end.
    char m_text[1400];
    std::size_t m_size = 0;
};

int Luminance(int red, int green, int blue)
{
    return (21 * red + 72 * green + 7 * blue) / 100;
}

} // namespace

KaScanPoint3d::KaScanPoint3d(const KaPoint3d& p) : x(p.x()), y(p.y()), z(p.z()), w(p[3]) {}

KaScanPoint3d::KaScanPoint3d(const KaPoint& p)
    : x(p.x), y(p.y), z(p.z), sx(static_cast<float>(p.dx)), sy(static_cast<float>(p.dy)),
      sz(static_cast<float>(p.dz)), nx(p.vx), ny(p.vy), nz(p.vz),
      m_measurements(static_cast<std::uint8_t>(p.GetImageCount() & 0xFF)), m_color(p.GetColor())
{
}

// The false colour is missing from the list and so takes its default 0. A new field has to be
// added here by hand, or copies lose it.
KaScanPoint3d::KaScanPoint3d(const KaScanPoint3d& other)
    : x(other.x), y(other.y), z(other.z), w(other.w), sx(other.sx), sy(other.sy), sz(other.sz), nx(other.nx),
      ny(other.ny), nz(other.nz), m_measurements(other.m_measurements), m_flags(other.m_flags),
      m_color(other.m_color)
{
}

int KaScanPoint3d::GetIntensity() const
{
    const int intensity = GetIntensityByte();
    // An intensity byte of 0 counts as not set, so a black point without intensity gives 0 and a
    // white one 255.
    return intensity != 0 ? intensity : Luminance(GetRed(), GetGreen(), GetBlue());
}

int KaScanPoint3d::GrayIntensity() const
{
    // The weights add up to 65536, so white stays 255; the added half of that rounds to the
    // nearest value.
    return (GetBlue() * 4732 + GetRed() * 13933 + GetGreen() * 46871 + 32768) >> 16;
}

bool KaScanPoint3d::WriteAscii(std::FILE* file, bool precise, bool colourOnly) const
{
    if (!file)
        return false;
    LineText line;
    const int coordinateWidth = precise && !colourOnly ? 18 : 0;
    const int coordinatePrecision = precise && !colourOnly ? 9 : 6;
    line.Fixed(x, coordinatePrecision, coordinateWidth);
    line.Char(' ');
    line.Fixed(y, coordinatePrecision, coordinateWidth);
    line.Char(' ');
    line.Fixed(z, coordinatePrecision, coordinateWidth);
    if (!colourOnly) {
        // 192 becomes 64 / 128 × 2000 = 1000 and 0 becomes -2000; the cast truncates towards zero.
        const int pts = static_cast<int>((GetIntensity() - 128) / 128.0 * 2000.0);
        line.Char(' ');
        line.Int(pts, precise ? 4 : 0);
    }
    const int colourWidth = precise && !colourOnly ? 3 : 0;
    for (const int value : {GetRed(), GetGreen(), GetBlue()}) {
        line.Char(' ');
        line.Int(value, colourWidth);
    }
    line.Char('\n');
    return line.WriteTo(file);
}
