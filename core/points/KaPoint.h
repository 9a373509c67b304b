#pragma once
// A measured or computed 3D point: coordinates with their deviations, residuals, control flags, photo
// and camera numbers and colour, kept in a point list.

#include "core/KasoExport.h"
#include "core/objects/TKaFlagListnode.h"

#include <cstdint>
#include <ios>
#include <iosfwd>
#include <string>

class CZipWrapper;
class KaPhoto;
class KaReaderObject;
template <class E>
class TKaFormatTable;
enum eKaPointRWMask : std::int32_t;
class KaVector;

class KASO_API KaPoint : public TKaFlagListnode<KaPoint> {
public:
    // Control flag bits.
    static constexpr short kControlX = 1;
    static constexpr short kControlY = 2;
    static constexpr short kControlZ = 4;
    // Bytes of the binary record of a point with an empty name.
    static constexpr unsigned int kMinRecordSize = 112;

    explicit KaPoint(unsigned int id = 0, double x = 0, double y = 0, double z = 0, short controlFlags = 0);
    // Copies everything but the list links.
    KaPoint(const KaPoint& other);
    // Reads the binary record.
    explicit KaPoint(CZipWrapper* zip);
    // Reads one point of the block text form (see Read).
    KaPoint(KaReaderObject* reader, const TKaFormatTable<eKaPointRWMask>& table);
    // Copies id, name, flag word and every member, the run-time links as they are; the list links stay.
    KaPoint& operator=(const KaPoint& other);
    ~KaPoint() override;

    // (id + photo number) of this point minus that of the other, as a signed 32-bit difference.
    using KaListnode::Compare;
    virtual int Compare(KaListnode* other);

    // Sets every member but id, name and flag word to 0.
    void init();

    // Copies of this point: + and - combine x, y, z, dx, dy, dz; % takes their means; * and / scale x, y, z.
    KaPoint operator+(const KaPoint& other) const;
    KaPoint operator-(const KaPoint& other) const;
    KaPoint operator%(const KaPoint& other) const;
    KaPoint operator*(double factor) const;
    KaPoint operator/(double divisor) const;
    // x, y and z exactly equal.
    bool operator==(const KaPoint& other) const;
    bool IsOrigin() const;
    // x, y, z as a 3-element vector.
    KaVector GetAsVector() const;

    double Distance(const KaPoint& other) const;
    double DistanceSq(const KaPoint& other) const;
    // 0 for a null point.
    double Distance(const KaPoint* other) const;
    double DistanceSq(const KaPoint* other) const;

    std::uint32_t GetColor() const { return m_color; }
    void SetColor(std::uint32_t color) { m_color = color; }
    int GetRed() const { return static_cast<int>(m_color & 0xFF); }
    int GetGreen() const { return static_cast<int>((m_color >> 8) & 0xFF); }
    int GetBlue() const { return static_cast<int>((m_color >> 16) & 0xFF); }
    // Luminance of the colour, 0 ... 255.
    int GrayIntensity() const;

    short GetControlFlags() const { return m_controlFlags; }
    void SetControlFlags(short flags) { m_controlFlags = flags; }
    int IsControlPoint() const { return m_controlFlags & 7; }
    int IsXControlPoint() const { return m_controlFlags & kControlX; }
    int IsYControlPoint() const { return m_controlFlags & kControlY; }
    int IsZControlPoint() const { return m_controlFlags & kControlZ; }
    // The flags & 7 as "XYZ" columns (" N " for none) or as the digits 1, 2, 3 ("  0" for none); three
    // characters each.
    static const char* GetControlCodeAsXYZ(int flags);
    static const char* GetControlCodeAs123(int flags);
    const char* GetControlFlagsAsXYZ() const { return GetControlCodeAsXYZ(m_controlFlags); }
    const char* GetControlFlagsAs123() const { return GetControlCodeAs123(m_controlFlags); }
    // Sets X for '1', 'X' or 'x', Y for '2', 'Y' or 'y', Z for '3', 'Z' or 'z' (nothing else); returns
    // the flags.
    short SetAsControlFlag(const char* text);
    // The same on the decimal digits of number.
    short SetAsControlFlag(int number);

    unsigned int GetPhotoNumber() const { return m_photoNumber; }
    void SetPhotoNumber(unsigned int number) { m_photoNumber = number; }
    unsigned int GetCameraNumber() const { return m_cameraNumber; }
    void SetCameraNumber(unsigned int number) { m_cameraNumber = number; }
    short GetSpare() const { return m_spare; }
    void SetSpare(short spare) { m_spare = spare; }
    short GetImageCount() const { return m_imageCount; }
    void SetImageCount(short count) { m_imageCount = count; }
    // Run-time links, never stored.
    KaPhoto* GetPhotoLink() const { return m_photoLink; }
    void SetPhotoLink(KaPhoto* photo) { m_photoLink = photo; }
    void* GetSecondLink() const { return m_secondLink; }
    void SetSecondLink(void* link) { m_secondLink = link; }

    // Writes id, name, control flags, coordinates and deviations to the debugger output, after title
    // when it is not null.
    void DbgPrintf(const char* title) const;

    // Text forms: the columns of the table in order, up to its first code 0 (see KaPointRWMask.h).
    // Sets precision 16 and writes each column after its manipulator; numbers in the shortest of fixed
    // and exponent notation with 16 significant digits, whatever the stream's locale. No line end.
    std::ostream& Write(std::ostream& os, const TKaFormatTable<eKaPointRWMask>& table) const;
    // The bytes Write puts, appended to out; returns the alignment Write leaves on the stream, none when
    // no column was written.
    std::ios_base::fmtflags AppendText(std::string& out, const TKaFormatTable<eKaPointRWMask>& table) const;
    // Leaves os as Write leaves it: precision 16 and the alignment AppendText returned.
    static void SetStreamAsWritten(std::ostream& os, std::ios_base::fmtflags adjust);
    // A line of a coordinate file, which it changes (see KaPointLineReader); the number of fields taken.
    int Read(char* line, const TKaFormatTable<eKaPointRWMask>& table);
    // Block text form: the tokens of the columns, starting with the reader's current token and reading
    // on after each. A token of the wrong type, a brace or the end of the file where a column needs a
    // token throws the parser status. Returns 1.
    int Read(KaReaderObject* reader, const TKaFormatTable<eKaPointRWMask>& table);

    // Binary record; a short record gives false and leaves the fields it does not hold unchanged.
    bool WriteV9(CZipWrapper* zip) const;
    bool ReadV9(CZipWrapper* zip);

    // Coordinates, deviations (or standard deviations), reductions (or residuals) and v-values.
    double x = 0, y = 0, z = 0;
    double dx = 0, dy = 0, dz = 0;
    double r1 = 0, r2 = 0, r3 = 0;
    float vx = 0, vy = 0, vz = 0;

private:
    unsigned int m_photoNumber = 0;
    unsigned int m_cameraNumber = 0;
    short m_controlFlags = 0;
    KaPhoto* m_photoLink = nullptr;
    void* m_secondLink = nullptr;
    short m_spare = 0;
    short m_imageCount = 0;
    std::uint32_t m_color = 0;
};
