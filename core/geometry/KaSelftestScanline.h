#pragma once
// Scan-line conversion of its own polygon that only logs each call of the callback and counts them: one
// scan line per unit of y between the truncated smallest and largest y of the points.

#include "core/KasoExport.h"
#include "core/geometry/KaPolygon.h"
#include "core/geometry/KaScanLine.h"

class KaPointList;

class KASO_API KaSelftestScanline : public KaScanLine {
public:
    // Builds the polygon (mode 0) and the table from the points and runs Process.
    explicit KaSelftestScanline(const KaPointList& points);
    KaSelftestScanline(const KaSelftestScanline&) = delete;
    KaSelftestScanline& operator=(const KaSelftestScanline&) = delete;

    // Logs "Scanline iY %d, dy %f, xmin %f, xmax %f" (index, y, span limits) and counts the call.
    bool Callback_Line() override;
    int GetCallCount() const { return m_calls; }

private:
    KaPolygon m_ownPolygon;
    int m_calls = 0;
};

// Runs KaSelftestScanline on the quadrilateral (0, 0), (0, 119), (112, 120), (113, 0) clockwise and
// counter-clockwise and logs the number of callbacks of each.
KASO_API void SelftestKaScanLine();
