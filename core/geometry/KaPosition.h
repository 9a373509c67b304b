#pragma once
// A plane position: a point of which only x and y (metres or pixels, as the caller holds them) are read
// and written.

#include "core/KasoExport.h"
#include "core/points/KaPoint.h"

#include <iosfwd>

class KaReaderObject;

class KASO_API KaPosition : public KaPoint {
public:
    // All 0.
    KaPosition();
    // Id 0, z 0.
    KaPosition(double x, double y);
    KaPosition(const KaPosition& other);
    KaPosition& operator=(const KaPosition& other);
    ~KaPosition() override;

    // Text form: the point columns x and y. The parser status is thrown on; returns 1.
    int Read(KaReaderObject* reader);
    std::ostream& Write(std::ostream& os) const;
};
