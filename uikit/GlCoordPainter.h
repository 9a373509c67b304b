#pragma once
// Draws a point list and a plane list in parallel projection and finds the point under a position. The view
// turns about the vertical axis (azimuth) and tilts towards the viewer (tilt, 0 looks straight down on the
// x-y plane, x to the right and y up); it is fitted to the points by CalcBoundingBoxCenterAndObjectSizes and
// zoomed and moved by the view that shows it. Angles in radian, positions in pixels of the view.

#include "uikit/GlCoordPainterSettings.h"
#include "uikit/UiKitExport.h"

#include <QPointF>
#include <QSize>

class KaPlaneList;
class KaPoint;
class KaPointList;
class QPainter;

class UIKIT_API GlCoordPainter {
public:
    GlCoordPainter();

    // The lists are not owned; null shows nothing of them.
    void SetCooList(KaPointList* points) { m_points = points; }
    KaPointList* GetCooList() const { return m_points; }
    void SetSipList(KaPlaneList* planes) { m_planes = planes; }
    KaPlaneList* GetSipList() const { return m_planes; }
    void SetDisplaySettings(const GlCoordPainterSettings& settings) { m_settings = settings; }
    const GlCoordPainterSettings& GetDisplaySettings() const { return m_settings; }

    // Centres the view on the points' bounding box and fits its largest side to the view; resets zoom and
    // shift. Without points the centre is 0 and the size 1 m.
    void CalcBoundingBoxCenterAndObjectSizes();
    void Rotate(double azimuth, double tilt);
    void SetView(double azimuth, double tilt);
    double GetAzimuth() const { return m_azimuth; }
    double GetTilt() const { return m_tilt; }
    // Multiplies the zoom by factor (> 0).
    void Zoom(double factor);
    // Moves the picture by the given pixels.
    void Shift(const QPointF& pixels);

    // Where a point in metres appears in a view of this size.
    QPointF Project(double x, double y, double z, const QSize& view) const;
    // The point of the list nearest to position within the pick radius (the first of equally near ones);
    // null when none is that close.
    KaPoint* Pick(const QPointF& position, const QSize& view) const;
    void Paint(QPainter& painter, const QSize& view) const;

private:
    double Scale(const QSize& view) const;
    void PaintPlanes(QPainter& painter, const QSize& view) const;
    void PaintAxes(QPainter& painter, const QSize& view) const;

    KaPointList* m_points = nullptr;
    KaPlaneList* m_planes = nullptr;
    GlCoordPainterSettings m_settings;
    double m_center[3] = {0, 0, 0};
    double m_boxMin[3] = {-0.5, -0.5, -0.5};
    double m_boxMax[3] = {0.5, 0.5, 0.5};
    double m_objectSize = 1; // metres
    double m_azimuth = 0;
    double m_tilt = 0;
    double m_zoom = 1;
    QPointF m_shift;
};
