/*
 * Checks how a painter projects points to view pixels, finds a point again from a pixel position
 * and draws a plane, first alone and then through the widget that forwards clicks. The fixture
 * fills the point list, hands the painter its address and has it compute the box before a test
 * projects anything. The expected pixels follow from that box and the view size, so changing
 * either shifts the numbers.
 */
#include "uikit/COpenGlCtrl.h"
#include "uikit/GlCoordPainter.h"

#include "core/geometry/KaPlaneList.h"
#include "core/points/KaPointList.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Painter : public testing::Test {
protected:
    Painter()
    {
        points.Add(KaPoint(1, 0, 0, 0));
        points.Add(KaPoint(2, 10, 0, 0));
        points.Add(KaPoint(3, 10, 10, 5));
        painter.SetCooList(&points);
        painter.CalcBoundingBoxCenterAndObjectSizes();
    }
    QPointF At(int id) const
    {
        // The result is dereferenced unchecked, so id must be 1, 2 or 3.
        const KaPoint* p = points.Find(unsigned(id));
        return painter.Project(p->x, p->y, p->z, view);
    }

    KaPointList points;
    GlCoordPainter painter;
    // The box is 10 by 10 by 5 around (5, 5, 2.5). 85 % of the smaller side, 100 px, gives 8.5 px
    // per metre, so point 2 lands at (142.5, 92.5).
    const QSize view{200, 100};
};

TEST_F(Painter, FromAboveXRunsRightAndYUpInsideTheView)
{
    EXPECT_NEAR(At(2).x() - At(1).x(), 85, 1e-9) << "10 m fill 85 % of the smaller side";
    EXPECT_NEAR(At(2).y(), At(1).y(), 1e-9);
    EXPECT_LT(At(3).y(), At(2).y());
    const QPointF mid = painter.Project(5, 5, 2.5, view);
    EXPECT_NEAR(mid.x(), 100, 1e-9);
    EXPECT_NEAR(mid.y(), 50, 1e-9);
}

TEST_F(Painter, TiltedAndTurnedTheHeightShows)
{
    painter.SetView(0, M_PI / 2);
    EXPECT_NEAR(At(3).y() - At(2).y(), -42.5, 1e-9) << "5 m up";
    // This call replaces both angles: with the earlier tilt still in force, x would run along the
    // line of sight and show no length.
    painter.SetView(M_PI / 2, 0);
    EXPECT_NEAR(At(2).y() - At(1).y(), -85, 1e-9) << "a quarter turn brings x upwards";
}

TEST_F(Painter, PicksTheNearestPointWithinThePickRadius)
{
    EXPECT_EQ(painter.Pick(At(2) + QPointF(3, 4), view), points.Find(2u));
    EXPECT_EQ(painter.Pick(At(2) + QPointF(5, 5), view), nullptr) << "7 px away is beyond the 6 px radius";
    // The middle is about 60 px from each of the three points.
    EXPECT_EQ(painter.Pick(QPointF(100, 50), view), nullptr);
    GlCoordPainter empty;
    EXPECT_EQ(empty.Pick(QPointF(0, 0), view), nullptr);
}

TEST_F(Painter, ZoomAndShiftMoveThePicture)
{
    const QPointF before = At(2);
    painter.Zoom(2);
    painter.Shift(QPointF(10, -5));
    EXPECT_NEAR(At(2).x(), 100 + (before.x() - 100) * 2 + 10, 1e-9);
    EXPECT_NEAR(At(2).y(), 50 + (before.y() - 50) * 2 - 5, 1e-9);
}

// The view's click picks through the painter; drawing with planes crosses the plane's outline.
class ClickView : public COpenGlCtrl {
public:
    using COpenGlCtrl::COpenGlCtrl;
    std::vector<KaPoint*> clicked;

protected:
    void OnPointClicked(KaPoint* point) override { clicked.push_back(point); }
};

TEST_F(Painter, TheViewHandsClicksAndNotDragsToItsPoints)
{
    ClickView widget(painter);
    widget.resize(view);
    widget.OpenGlCtrlInit();
    widget.show();
    // Point 3 projects to (142.5, 7.5); rounding moves the click by less than 1 px.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, At(3).toPoint());
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(100, 50));
    ASSERT_EQ(widget.clicked.size(), 2u);
    EXPECT_EQ(widget.clicked[0], points.Find(3u));
    EXPECT_EQ(widget.clicked[1], nullptr);

    KaPlaneList planes;
    KaPlane* wall = new KaPlane;
    wall->A() = 1;
    wall->D() = -5; // x = 5
    planes.Add(wall);
    painter.SetSipList(&planes);
    QImage image(view, QImage::Format_RGB32);
    QPainter on(&image);
    painter.Paint(on, view);
    on.end();
    // The cut falls in pixel column 100, while the points lie 42.5 px to either side. Seen from
    // above, z does not change the column.
    const QPointF cut = painter.Project(5, 5, 0, view);
    bool outlined = false;
    for (int y = 0; y < view.height(); ++y)
        outlined = outlined || image.pixelColor(int(std::lround(cut.x())), y) != Qt::white;
    EXPECT_TRUE(outlined);
}

} // namespace
