/*
 * Projects a point list and a plane list onto a flat view and finds the point under a position.
 * Painting and picking both go through Project, so a picked point matches the picture when both
 * get the same view size. CalcBoundingBoxCenterAndObjectSizes sets the centre, size and box that
 * Project and PaintPlanes work from; painting does not refresh them, so it must run again for the
 * fit to follow changed points. Paint draws background, axes, planes and points in that order,
 * which leaves the points on top.
 */
#include "uikit/GlCoordPainter.h"

#include "core/geometry/KaPlaneList.h"
#include "core/points/KaPointList.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

QColor Color(std::uint32_t rgb)
{
    // The shift binds tighter than &, so 0xE07000 gives 0xE0, 0x70 and 0x00; bits above the low 24
    // are dropped.
    return QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
}

struct Vec3 {
    double x, y, z;
};

} // namespace

GlCoordPainter::GlCoordPainter() = default;

void GlCoordPainter::CalcBoundingBoxCenterAndObjectSizes()
{
    // The bounds start inverted so that the first point replaces both.
    double low[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    double high[3] = {-low[0], -low[1], -low[2]};
    bool any = false;
    for (KaPoint* p = m_points ? m_points->First() : nullptr; p; p = p->Next()) {
        const double c[3] = {p->x, p->y, p->z};
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], c[i]);
            high[i] = std::max(high[i], c[i]);
        }
        any = true;
    }
    // An empty list would leave the inverted bounds; the unit cube also gives planes a box to be
    // cut by.
    if (!any) {
        for (int i = 0; i < 3; ++i) {
            low[i] = -0.5;
            high[i] = 0.5;
        }
    }
    m_objectSize = 0;
    for (int i = 0; i < 3; ++i) {
        m_center[i] = (low[i] + high[i]) / 2;
        m_objectSize = std::max(m_objectSize, high[i] - low[i]);
    }
    // One point, or several at the same place, has no extent, and Scale divides by this size.
    if (!(m_objectSize > 0))
        m_objectSize = 1;
    // The planes are drawn within the box, widened a little so that a plane through the outer points shows.
    for (int i = 0; i < 3; ++i) {
        // Extents of 10, 4 and 0 give halves of 5.5, 2.2 and 0.55: the flat side counts as a tenth
        // of the largest, so the box keeps some depth.
        const double half = std::max(high[i] - low[i], m_objectSize * 0.1) / 2 * 1.1;
        m_boxMin[i] = m_center[i] - half;
        m_boxMax[i] = m_center[i] + half;
    }
    m_zoom = 1;
    m_shift = {};
}

void GlCoordPainter::Rotate(double azimuth, double tilt)
{
    // Going through SetView applies its wrapping and limits to relative turns as well.
    SetView(m_azimuth + azimuth, m_tilt + tilt);
}

void GlCoordPainter::SetView(double azimuth, double tilt)
{
    // Folds the angle into -pi to pi, so that 3/2 pi becomes -pi/2 and repeated turns do not let
    // it grow.
    m_azimuth = std::remainder(azimuth, 2 * M_PI);
    // Stops between looking straight down and looking level; the view never comes from below.
    m_tilt = std::clamp(tilt, 0.0, M_PI / 2);
}

void GlCoordPainter::Zoom(double factor)
{
    // A zero, negative, infinite or NaN factor is ignored, since it would spoil the zoom for later
    // calls.
    if (factor > 0 && std::isfinite(factor))
        m_zoom = std::clamp(m_zoom * factor, 1e-3, 1e6);
}

void GlCoordPainter::Shift(const QPointF& pixels)
{
    m_shift += pixels;
}

double GlCoordPainter::Scale(const QSize& view) const
{
    // Pixels per metre: a view of 800 x 600 and a size of 10 give 600 * 0.85 / 10 = 51 at zoom 1.
    // The lower bound of 1 keeps the result positive for an empty view, as PaintAxes divides by
    // it.
    return std::max(1, std::min(view.width(), view.height())) * 0.85 / m_objectSize * m_zoom;
}

QPointF GlCoordPainter::Project(double x, double y, double z, const QSize& view) const
{
    const double dx = x - m_center[0], dy = y - m_center[1], dz = z - m_center[2];
    const double c = std::cos(m_azimuth), s = std::sin(m_azimuth);
    const double xr = c * dx - s * dy;
    const double yr = s * dx + c * dy;
    // Tilt 0 shows only the turned y, a tilt of pi/2 only the height; depth is dropped, as the
    // projection is parallel.
    const double up = yr * std::cos(m_tilt) + dz * std::sin(m_tilt);
    const double scale = Scale(view);
    // View y grows downwards, hence the minus. The shift is added after scaling, so zooming leaves
    // the box centre at its pixel.
    return QPointF(view.width() / 2.0 + xr * scale, view.height() / 2.0 - up * scale) + m_shift;
}

KaPoint* GlCoordPainter::Pick(const QPointF& position, const QSize& view) const
{
    KaPoint* nearest = nullptr;
    double best = double(m_settings.pickRadius) * m_settings.pickRadius;
    for (KaPoint* p = m_points ? m_points->First() : nullptr; p; p = p->Next()) {
        const QPointF d = Project(p->x, p->y, p->z, view) - position;
        const double distanceSq = d.x() * d.x() + d.y() * d.y();
        // The radius itself still counts: with 6, a point exactly 6 pixels away passes as 36 <=
        // 36. After that only a strictly nearer one replaces it.
        if (distanceSq <= best && (!nearest || distanceSq < best)) {
            nearest = p;
            best = distanceSq;
        }
    }
    return nearest;
}

void GlCoordPainter::Paint(QPainter& painter, const QSize& view) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRect(QPoint(0, 0), view), Color(m_settings.backgroundColor));
    if (m_settings.showAxes)
        PaintAxes(painter, view);
    PaintPlanes(painter, view);

    QFont font = painter.font();
    font.setPointSize(std::max(1, m_settings.labelSize));
    painter.setFont(font);
    const double r = std::max(1, m_settings.pointRadius);
    for (KaPoint* p = m_points ? m_points->First() : nullptr; p; p = p->Next()) {
        std::uint32_t rgb = m_settings.pointColor;
        // Later tests override earlier ones: a point with flags 1, 2 and 4 gets the selected
        // colour. Flag 2 alone changes the colour but leaves the circle hollow.
        if (p->IsFlagSet(4))
            rgb = m_settings.activeColor;
        if (p->IsFlagSet(2))
            rgb = m_settings.markedColor;
        if (p->IsFlagSet(1))
            rgb = m_settings.selectedColor;
        const QPointF at = Project(p->x, p->y, p->z, view);
        painter.setPen(Color(rgb));
        painter.setBrush(p->IsFlagSet(1 | 4) ? QBrush(Color(rgb)) : QBrush(Qt::NoBrush));
        painter.drawEllipse(at, r, r);
        QString label;
        if (m_settings.showIds)
            label = QString::number(p->GetId());
        if (m_settings.showNames && !p->GetName().empty())
            label += (label.isEmpty() ? "" : " ") + QString::fromStdWString(p->GetName());
        if (!label.isEmpty())
            painter.drawText(at + QPointF(r + 2, -r - 1), label);
    }
    painter.restore();
}

void GlCoordPainter::PaintAxes(QPainter& painter, const QSize& view) const
{
    // A small axis cross in the lower left corner shows how the view is turned.
    const double length = 24;
    const QPointF origin(length + 8, view.height() - length - 8);
    const QPointF centre = Project(m_center[0], m_center[1], m_center[2], view);
    const double scale = Scale(view);
    const char* names[3] = {"X", "Y", "Z"};
    for (int axis = 0; axis < 3; ++axis) {
        double tip[3] = {m_center[0], m_center[1], m_center[2]};
        // Dividing by the scale turns 24 pixels into metres, so the cross keeps its size at any
        // zoom. Subtracting the projected centre below cancels the shift.
        tip[axis] += length / scale;
        const QPointF direction = Project(tip[0], tip[1], tip[2], view) - centre;
        // An axis along the line of sight shrinks to a dot, as Z does at tilt 0; its letter would
        // land on the origin.
        if (std::hypot(direction.x(), direction.y()) < 1)
            continue;
        painter.setPen(Color(m_settings.axisColor));
        painter.drawLine(origin, origin + direction);
        painter.drawText(origin + direction * 1.15, names[axis]);
    }
}

void GlCoordPainter::PaintPlanes(QPainter& painter, const QSize& view) const
{
    // Each plane is shown where it cuts the box around the points: the corners of that cut, in order around
    // their middle, as an outline.
    static constexpr std::array<std::array<int, 2>, 12> kEdges = {{{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                                                   {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};
    // Bits 0, 1 and 2 of the index choose the maximum of x, y and z: corner 5 has maximum x,
    // minimum y, maximum z. The two ends of an edge differ in one bit.
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = {i & 1 ? m_boxMax[0] : m_boxMin[0], i & 2 ? m_boxMax[1] : m_boxMin[1], i & 4 ? m_boxMax[2] : m_boxMin[2]};
    painter.setPen(QPen(Color(m_settings.planeColor), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    for (KaPlane* plane = m_planes ? m_planes->First() : nullptr; plane; plane = static_cast<KaPlane*>(plane->Next())) {
        if (!plane->IsValid())
            continue;
        std::vector<Vec3> cut;
        for (const auto& edge : kEdges) {
            const Vec3& a = corners[edge[0]];
            const Vec3& b = corners[edge[1]];
            const double da = plane->FastDist(a.x, a.y, a.z);
            const double db = plane->FastDist(b.x, b.y, b.z);
            // Distance 0 counts as the positive side, so an edge touching the plane at one end is
            // cut only when its other end is negative.
            if ((da < 0) == (db < 0) || da == db)
                continue;
            // Distances 1 and -3 give t = 0.25, a quarter of the way from a to b.
            const double t = da / (da - db);
            cut.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)});
        }
        if (cut.size() < 3)
            continue;
        Vec3 mid{0, 0, 0};
        for (const Vec3& v : cut) {
            mid.x += v.x / double(cut.size());
            mid.y += v.y / double(cut.size());
            mid.z += v.z / double(cut.size());
        }
        // Order by angle in the plane: two axes perpendicular to the normal.
        const Vec3 n{plane->A(), plane->B(), plane->C()};
        // A helper nearly parallel to the normal would make the cross product vanish, so y takes
        // over near the x axis; the 0.9 limit relies on a normal of unit length. For the normal
        // (0, 0, 1), u is (0, 1, 0) and w is (-1, 0, 0).
        const Vec3 helper = std::fabs(n.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 u{n.y * helper.z - n.z * helper.y, n.z * helper.x - n.x * helper.z, n.x * helper.y - n.y * helper.x};
        const Vec3 w{n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
        const auto angle = [&](const Vec3& v) {
            const Vec3 d{v.x - mid.x, v.y - mid.y, v.z - mid.z};
            return std::atan2(d.x * w.x + d.y * w.y + d.z * w.z, d.x * u.x + d.y * u.y + d.z * u.z);
        };
        // The cuts come in the order of the edge table; joined that way, the outline could cross
        // itself.
        std::sort(cut.begin(), cut.end(), [&](const Vec3& a, const Vec3& b) { return angle(a) < angle(b); });
        QPolygonF outline;
        for (const Vec3& v : cut)
            outline << Project(v.x, v.y, v.z, view);
        painter.drawPolygon(outline);
        if (!plane->GetName().empty())
            painter.drawText(Project(mid.x, mid.y, mid.z, view), QString::fromStdWString(plane->GetName()));
    }
}
