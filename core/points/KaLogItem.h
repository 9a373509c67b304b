#pragma once
// One entry of a measurement log: a measured point, the photos it was measured in with its image
// coordinates there, a measure mode and a number given by the caller.

#include "core/KasoExport.h"
#include "core/objects/KaListnode.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"

#include <cstdint>
#include <iosfwd>

class KaReaderObject;

// How a point was measured; the programs that log measurements give the values their meaning.
enum eKaMeasureMode : std::int32_t {
    KaMeasureModeNone = 0,
};

class KASO_API KaLogItem : public KaListnode {
public:
    // Columns of the logged point (id, x, y, z, dx, dy, dz) and of the image measurements (photo number,
    // image x, image y) in the log file.
    static const eKaPointRWMask kPointColumns[];
    static const eKaPointRWMask kImageColumns[];

    // Point with id 0 at (0, 0, 0), no image measurements, mode and number 0.
    KaLogItem();
    // Copies of the point and of the points of images (none for null), then TimeStamp().
    KaLogItem(const KaPoint& point, const KaPointList* images, eKaMeasureMode mode, unsigned int number);
    // An empty entry, then Read.
    explicit KaLogItem(KaReaderObject* reader);
    KaLogItem(const KaLogItem& other);
    KaLogItem& operator=(const KaLogItem& other);
    ~KaLogItem() override;

    // Sets the logged point's id to the current time, seconds since 1970 (low 32 bits).
    void TimeStamp();

    // The text form, on one line without its line end: the point, mode, number, then the image
    // measurements in braces.
    std::ostream& Write(std::ostream& os) const;
    // Reads the text form from the reader's current token on; the closing brace stays the current token.
    // A token of the wrong type, or the end of the file inside the entry, throws the parser status.
    // Returns 1.
    int Read(KaReaderObject* reader);

    const KaPoint& GetPoint() const { return m_point; }
    KaPoint& GetPoint() { return m_point; }
    const KaPointList& GetImages() const { return m_images; }
    eKaMeasureMode GetMode() const { return m_mode; }
    unsigned int GetNumber() const { return m_number; }

private:
    KaPoint m_point;
    KaPointList m_images;
    eKaMeasureMode m_mode = KaMeasureModeNone;
    unsigned int m_number = 0;
};
