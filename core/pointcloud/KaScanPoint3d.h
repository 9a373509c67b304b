#pragma once
// One point of a scanned or imported point cloud: position (metres or the file's unit), deviations,
// normal, number of measurements, flags, colour with intensity and a false colour. 72 bytes in memory.

#include "core/KasoExport.h"

#include <cstdint>
#include <cstdio>

class KaPoint;
class KaPoint3d;

class KASO_API KaScanPoint3d {
public:
    static constexpr std::uint8_t kSelected = 1;

    // All 0, w = 1.
    KaScanPoint3d() = default;
    // color: byte 0 red, 1 green, 2 blue, 3 intensity.
    KaScanPoint3d(double px, double py, double pz, std::uint32_t color) : x(px), y(py), z(pz), m_color(color) {}
    // x, y, z, w of the point; the rest 0.
    explicit KaScanPoint3d(const KaPoint3d& p);
    // x, y, z; the deviations as floats; the three v-values as the normal; the low byte of the image count
    // as the number of measurements, flags 0; the colour.
    explicit KaScanPoint3d(const KaPoint& p);
    // A copy has false colour 0.
    KaScanPoint3d(const KaScanPoint3d& other);
    // Moves and assignments keep every field.
    KaScanPoint3d(KaScanPoint3d&& other) noexcept = default;
    KaScanPoint3d& operator=(const KaScanPoint3d& other) = default;
    KaScanPoint3d& operator=(KaScanPoint3d&& other) noexcept = default;

    int GetRed() const { return Byte(m_color, 0); }
    int GetGreen() const { return Byte(m_color, 1); }
    int GetBlue() const { return Byte(m_color, 2); }
    // The intensity byte (byte 3 of the colour word).
    int GetIntensityByte() const { return Byte(m_color, 3); }
    // Red, green, blue: the low 24 bits.
    std::uint32_t GetColor() const { return m_color & 0xFFFFFFu; }
    // All four bytes.
    std::uint32_t GetColorWord() const { return m_color; }
    void SetRed(int v) { m_color = WithByte(m_color, 0, v); }
    void SetGreen(int v) { m_color = WithByte(m_color, 1, v); }
    void SetBlue(int v) { m_color = WithByte(m_color, 2, v); }
    void SetIntensity(int v) { m_color = WithByte(m_color, 3, v); }
    // Replaces the low 24 bits; the intensity byte stays.
    void SetColor(std::uint32_t rgb) { m_color = (m_color & 0xFF000000u) | (rgb & 0xFFFFFFu); }
    void SetColorWord(std::uint32_t word) { m_color = word; }

    int GetFalseRed() const { return Byte(m_falseColor, 0); }
    int GetFalseGreen() const { return Byte(m_falseColor, 1); }
    int GetFalseBlue() const { return Byte(m_falseColor, 2); }
    std::uint32_t GetFalseColor() const { return m_falseColor & 0xFFFFFFu; }
    void SetFalseRed(int v) { m_falseColor = WithByte(m_falseColor, 0, v); }
    void SetFalseGreen(int v) { m_falseColor = WithByte(m_falseColor, 1, v); }
    void SetFalseBlue(int v) { m_falseColor = WithByte(m_falseColor, 2, v); }
    // Replaces the low 24 bits; byte 3 stays.
    void SetFalseColor(std::uint32_t rgb) { m_falseColor = (m_falseColor & 0xFF000000u) | (rgb & 0xFFFFFFu); }
    // All four bytes of the false colour.
    std::uint32_t GetFalseColorWord() const { return m_falseColor; }
    void SetFalseColorWord(std::uint32_t word) { m_falseColor = word; }

    int GetNbrMeasurements() const { return m_measurements; }
    void SetNbrMeasurements(int n) { m_measurements = static_cast<std::uint8_t>(n); }
    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = static_cast<std::uint8_t>(flags); }
    bool IsSelected() const { return (m_flags & kSelected) != 0; }
    // The flag byte becomes 1 or 0: other flag bits are not kept.
    void SetSelected(bool selected) { m_flags = selected ? kSelected : 0; }

    // Any normal component not 0.
    bool HasNormVector() const { return nx != 0 || ny != 0 || nz != 0; }
    void SetNormVector(float vx, float vy, float vz)
    {
        nx = vx;
        ny = vy;
        nz = vz;
    }

    // The intensity byte when it is not 0, else the luminance (21 red + 72 green + 7 blue) / 100, truncated.
    int GetIntensity() const;
    // (4732 blue + 13933 red + 46871 green + 32768) >> 16.
    int GrayIntensity() const;

    // One text line. colourOnly: "x y z red green blue" ("%f" and "%d"). Otherwise a PTS line with the
    // intensity as int((i - 128) / 128 * 2000), i from GetIntensity: "%18.9f" x, y, z, "%4d" intensity and
    // "%3d" colours when precise, else "%f" and "%d". Numbers are written with "." whatever the locale.
    // False when the line could not be written.
    bool WriteAscii(std::FILE* file, bool precise, bool colourOnly) const;

    // Position; w is 1 for every constructed point.
    double x = 0, y = 0, z = 0, w = 1;
    // Standard deviations of x, y, z.
    float sx = 0, sy = 0, sz = 0;
    // Normal vector; (0, 0, 0) when the point has none.
    float nx = 0, ny = 0, nz = 0;

private:
    static int Byte(std::uint32_t word, int i) { return static_cast<int>((word >> (8 * i)) & 0xFFu); }
    static std::uint32_t WithByte(std::uint32_t word, int i, int v)
    {
        return (word & ~(0xFFu << (8 * i))) | ((static_cast<std::uint32_t>(v) & 0xFFu) << (8 * i));
    }

    std::uint8_t m_measurements = 0;
    std::uint8_t m_flags = 0;
    std::uint32_t m_color = 0;
    std::uint32_t m_falseColor = 0;
};
