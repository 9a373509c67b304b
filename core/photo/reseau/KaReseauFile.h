#pragma once
// One reseau: the calibration grid of crosses of a camera image with their nominal image coordinates
// (millimetres), a comment, the photo's extent and the position of a comment box for graphical views.
// Digital cameras get a reseau of the four picture corners derived from the sensor size.
//
// Cross codes (the control field of each cross point): 0 small cross, 1 big cross, 2 picture corner. A
// cross is selected when bit 1 of its flag word is set.

#include "core/KasoExport.h"
#include "core/geometry/KaRegion.h"
#include "core/objects/KaListnode.h"
#include "core/points/KaPointList.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class KaPhotoFrame;
class KaReaderObject;

class KASO_API KaReseauFile : public KaListnode {
public:
    // Empty and invalid.
    KaReseauFile();
    KaReseauFile(const KaReseauFile& other);
    // Named after the file without folder, then ReadFile.
    explicit KaReseauFile(const std::wstring& path);
    // The reseau of a photo without crosses: named after its file without folder and extension, its image
    // region and pixel size; valid.
    explicit KaReseauFile(const KaPhotoFrame& photo);
    // Id, name, sub id, comment, both regions, the crosses, validity and pixel size.
    KaReseauFile& operator=(const KaReseauFile& other);
    ~KaReseauFile() override;

    // Named after the file without folder, then reads its record (see Read); read errors are logged.
    // True.
    bool ReadFile(const std::wstring& path);
    // One reseau record from the reader's current token: the quoted comment, the photo region and the
    // comment box in braces (x1 y1 x2 y2 each), then the crosses "{ id x y code }" up to the end of the
    // input. Valid once the two regions were read. A fault other than the end of the input throws the
    // parser status on, with the crosses read so far kept.
    int Read(KaReaderObject* reader);
    // The record as Read takes it.
    std::ostream& Write(std::ostream& os) const;
    // The comment lines a reseau file starts with.
    std::ostream& WriteHeaderComment(std::ostream& os) const;
    // One record of the digital camera reseau file: "{" name, sub id, comment, pixel width and height,
    // sensor width and height (mm) "}", ending at the closing brace; builds the corner reseau. Throws the
    // parser status for a missing or mistyped token, leaving the reseau as it was.
    int ReadDigitalCameraFormat(KaReaderObject* reader);
    // That record on one line with its line feed.
    std::ostream& WriteDigitalCameraFormat(std::ostream& os) const;

    // The corner reseau of a sensor of the given size: crosses 11, 12, 21, 22 at (∓w/2, ±h/2), photo
    // region 5 % larger; valid.
    void CreateDigitalFormat(int pixelWidth, int pixelHeight, double sensorWidth, double sensorHeight);
    // Crosses at the image region's upper-left, upper-right, lower-left and lower-right corners; valid.
    void CreateDigitalFormat(const KaRegion& pixelRegion, const KaRegion& imageRegion);
    // A placeholder of nine crosses named ">>DUMMY DATA<<"; only when not valid.
    void GenerateDummyData();

    // The nearest cross and its distance; null for none.
    KaPoint* FindNearest(const KaPoint& point, double* distance) const;
    // Ids of the crosses nearest to the photo region's upper-left and lower-right corners, each written
    // only when found; whether the second was found.
    bool FindCrossId(unsigned int* upperLeft, unsigned int* lowerRight) const;
    // Clears every selection, then selects each listed id that exists; the number selected, 0 for a null
    // array or count 0.
    int SelectCross(const unsigned int* ids, int count);
    // Ids of the selected crosses in list order, at most max; their number.
    int FindUserSelectedCrosses(unsigned int* ids, int max) const;

    // Extent of the crosses in x (y): maximum minus minimum, starting from 10000 and −10000, so −20000
    // without crosses.
    double GetReseauWidth() const;
    double GetReseauHeight() const;
    double GetReseauArea() const { return GetReseauWidth() * GetReseauHeight(); }
    // Millimetres per pixel; 1e-6 while a pixel size is 0.
    double GetCCDPixelSize() const;
    double GetCCDMPixel() const { return static_cast<double>(m_pixelWidth) * m_pixelHeight; }
    // The name, " <sub id>" unless 0, " <w> * <h> Pixel" when both pixel sizes are set.
    std::wstring GetDescName() const;

    bool IsValid() const { return m_valid != 0; }
    std::uint32_t GetSubId() const { return m_subId; }
    void SetSubId(std::uint32_t id) { m_subId = id; }
    KaPointList& GetCrossList() { return m_crosses; }
    const KaPointList& GetCrossList() const { return m_crosses; }
    const KaRegion& GetBoxRegion() const { return m_box; }
    void SetBoxRegion(const KaRegion& region) { m_box = region; }
    const KaRegion& GetPhotoRegion() const { return m_photoRegion; }
    void SetPhotoRegion(const KaRegion& region) { m_photoRegion = region; }
    const std::wstring& GetComment() const { return m_comment; }
    void SetComment(const std::wstring& comment) { m_comment = comment; }
    std::int32_t GetExifPixelWidth() const { return m_pixelWidth; }
    std::int32_t GetExifPixelHeight() const { return m_pixelHeight; }

private:
    std::int32_t ReadRecord(void* reader);
    // The crosses' extent along x (y).
    double Extent(bool alongX) const;

    std::uint32_t m_subId = 0;
    std::wstring m_comment;
    KaRegion m_photoRegion;
    KaRegion m_box;
    KaPointList m_crosses;
    std::int32_t m_valid = 0;
    std::int32_t m_pixelWidth = 0;
    std::int32_t m_pixelHeight = 0;
};
