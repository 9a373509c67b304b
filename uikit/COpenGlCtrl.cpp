/*
 * Translates mouse input into calls on a painter that is held by reference and does the drawing
 * and the picking. A press records the position, moves feed the distance since the previous event
 * to Rotate or Shift, and a release without a drag becomes a pick. m_dragging carries that
 * decision between the handlers, and update() leads back to paintEvent.
 */
#include "uikit/COpenGlCtrl.h"
#include "uikit/GlCoordPainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int kClickSlop = 3;              // pixels a click may move
constexpr double kRadianPerPixel = 0.01;

} // namespace

COpenGlCtrl::COpenGlCtrl(GlCoordPainter& painter, QWidget* parent) : QWidget(parent), m_painter(painter)
{
    setMinimumSize(80, 60);
}

COpenGlCtrl::~COpenGlCtrl() = default;

bool COpenGlCtrl::OpenGlCtrlInit()
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    update();
    return true;
}

void COpenGlCtrl::OnPointClicked(KaPoint*) {}

void COpenGlCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_painter.Paint(painter, size());
}

void COpenGlCtrl::mousePressEvent(QMouseEvent* event)
{
    m_pressed = m_last = event->position().toPoint();
    m_dragging = false;
    event->accept();
}

void COpenGlCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton)))
        return;
    // The distance is the sum of both axes: 2 across and 1 down is still a click, 2 and 2 starts a
    // drag. Once dragging, the test is skipped, so coming back near the start still moves the
    // picture.
    if (!m_dragging && (at - m_pressed).manhattanLength() <= kClickSlop)
        return;
    m_dragging = true;
    const QPoint step = at - m_last;
    m_last = at;
    if (event->buttons() & Qt::LeftButton)
        m_painter.Rotate(step.x() * kRadianPerPixel, -step.y() * kRadianPerPixel);
    else
        m_painter.Shift(step);
    update();
}

void COpenGlCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_dragging)
        OnPointClicked(m_painter.Pick(event->position(), size()));
    m_dragging = false;
    update();
}

void COpenGlCtrl::wheelEvent(QWheelEvent* event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0) {
        // Qt reports 120 per wheel notch, so one notch scales by 1.2, two by 1.44, and a notch
        // back undoes one.
        m_painter.Zoom(std::pow(1.2, steps));
        update();
    }
    event->accept();
}
