/*
 * Translates mouse and key events into calls on KaJoystickModel and paints the state that results.
 * The mouse and key handlers that feed the model ask for a repaint, which reads the lock, motion,
 * rates and pointer back from it. Commands leave the model through the functions bound in
 * CommandsFor; the double-click alone calls the instrument directly.
 */
#include "app/ui/instrument/CJoystickCtrl.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/text/KaVemoStrings.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// Without an instrument the functions stay empty; the model tests each before calling it, so the
// pad still reacts and paints. The lambdas hold the bare pointer, so the instrument must outlive
// the pad.
KaJoystickModel::Commands CommandsFor(KaTheodolit* instrument)
{
    if (!instrument)
        return {};
    return {[instrument](double x, double y) { instrument->PositionTelescope(x, y, true); },
            [instrument] { instrument->StartPowerSearch(); },
            [instrument](bool on) { instrument->SetTracking(on); }};
}

// The model's right and bottom lie one past the field, while a QRect made from two points includes
// both: left 0 and right 101 become columns 0 to 100.
QRect ToQRect(const KaJoystickModel::Rect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

} // namespace

CJoystickCtrl::CJoystickCtrl(KaTheodolit* instrument, QWidget* parent)
    : QWidget(parent), m_instrument(instrument), m_model(CommandsFor(instrument))
{
    setObjectName(QString::number(ControlId));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(120, 120);
}

void CJoystickCtrl::resizeEvent(QResizeEvent* event)
{
    m_model.Layout(width(), height());
    QWidget::resizeEvent(event);
}

void CJoystickCtrl::paintEvent(QPaintEvent*)
{
    // Needed here as well as on resize: Shift only clears the model's centred flag, and it is the
    // next Layout that puts the pointer back in the middle.
    m_model.Layout(width(), height());
    QPixmap buffer(size());
    QPainter painter(&buffer);
    QColor background;
    if (!isEnabled()) {
        background = palette().color(QPalette::Button);
    } else if (m_model.IsLocked()) {
        background = QColor(0x80, 0x80, 0x80);
    } else if (!m_model.IsMoving()) {
        background = QColor(0x80, 0xFF, 0x80);
    } else {
        const double speed = std::hypot(m_model.RateX(), m_model.RateY());
        // Full rate on both axes gives a speed of about 1.41, so the result is held at 0. A speed
        // of 0.25 gives 0.75 * 128 = 96, a light red; from 1 upwards the red is pure.
        const int v = std::max(0, int((1 - speed) * 128));
        background = QColor(0xFF, v, v);
    }
    painter.fillRect(rect(), background);
    const QColor lines = isEnabled() ? QColor(0, 0, 0xFF) : QColor(0xA0, 0xA0, 0xA0);
    painter.setPen(lines);
    painter.drawLine(width() / 2, 0, width() / 2, height());
    painter.drawLine(0, height() / 2, width(), height() / 2);
    QFont font(QString::fromUtf8("Arial"));
    font.setPixelSize(KaJoystickModel::FieldHeight);
    painter.setFont(font);
    const QRect search = ToQRect(m_model.SearchField());
    const QRect lock = ToQRect(m_model.LockField());
    painter.fillRect(search, background);
    painter.fillRect(lock, background);
    painter.drawRect(search);
    painter.drawRect(lock);
    painter.drawText(search, Qt::AlignCenter, SearchFieldText());
    painter.drawText(lock, Qt::AlignCenter, LockFieldText());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawEllipse(QPoint(m_model.PointerX(), m_model.PointerY()), 3, 3);
    painter.end();
    QPainter(this).drawPixmap(0, 0, buffer);
}

QString CJoystickCtrl::SearchFieldText() const
{
    return QString::fromStdWString(KaVemoString(kStrPowerSearch));
}

QString CJoystickCtrl::LockFieldText() const
{
    return QString::fromStdWString(KaVemoString(m_model.IsLocked() ? kStrTrackingOn : kStrTrackingOff));
}

void CJoystickCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Focus lets the Ctrl, Shift and arrow keys reach the pad. The grab makes sure that the
    // release arrives even when the button is let go outside it.
    setFocus();
    grabMouse();
    const QPoint at = event->position().toPoint();
    m_model.Press(at.x(), at.y());
    update();
}

void CJoystickCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    m_model.Move(at.x(), at.y());
    update();
}

void CJoystickCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    releaseMouse();
    const QPoint at = event->position().toPoint();
    m_model.Release(at.x(), at.y());
    update();
}

void CJoystickCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, so the model sees no press for it.
    if (event->button() == Qt::LeftButton && m_instrument)
        m_instrument->StartPowerSearch();
}

void CJoystickCtrl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Control:
        m_model.CtrlDown();
        break;
    case Qt::Key_Left:
        m_model.Arrow(-1, 0);
        break;
    case Qt::Key_Up:
        m_model.Arrow(0, -1);
        break;
    case Qt::Key_Right:
        m_model.Arrow(1, 0);
        break;
    case Qt::Key_Down:
        m_model.Arrow(0, 1);
        break;
    case Qt::Key_Shift:
        m_model.Shift();
        break;
    default:
        // The base class ignores keys it has no use for, so they travel on to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    update();
}

void CJoystickCtrl::keyReleaseEvent(QKeyEvent* event)
{
    // A held key may produce repeated releases; only the real one may end the motion.
    if (event->key() == Qt::Key_Control && !event->isAutoRepeat()) {
        m_model.CtrlUp();
        update();
        return;
    }
    QWidget::keyReleaseEvent(event);
}
