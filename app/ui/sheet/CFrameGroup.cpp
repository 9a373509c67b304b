/*
 * Gathers the widgets lying within a named frame and switches them together. Attach compares
 * rectangles once, in the parent's coordinates, and Enable works from that stored list, so a
 * widget moved or created later counts only after another Attach.
 */
#include "app/ui/sheet/CFrameGroup.h"

#include "platform/MessageBox.h"

namespace {

// The rectangle of widget in the coordinates of parent.
QRect RectIn(const QWidget* widget, const QWidget* parent)
{
    return QRect(widget->mapTo(parent, QPoint(0, 0)), widget->size());
}

// The point lies inside: left and top edges included, right and bottom edges (x + width, y + height) not.
bool PtInRect(const QRect& rect, int x, int y)
{
    return x >= rect.x() && x < rect.x() + rect.width() && y >= rect.y() && y < rect.y() + rect.height();
}

} // namespace

bool CFrameGroup::Contains(const QRect& frame, const QRect& control)
{
    const int left = control.x();
    const int top = control.y();
    // One past the last pixel column. In a frame at x 0 with width 100, a control at x 10 may be
    // 89 wide (right 99) but not 90 (right 100).
    const int right = control.x() + control.width();
    const int bottom = control.y() + control.height();
    return PtInRect(frame, left, top) && PtInRect(frame, left, bottom) && PtInRect(frame, right, top) &&
           PtInRect(frame, right, bottom);
}

void CFrameGroup::Attach(QWidget* parent, int frameId)
{
    m_parent = parent;
    m_frame = parent ? parent->findChild<QWidget*>(QString::number(frameId)) : nullptr;
    m_controls.clear();
    if (!m_frame) {
        kaplat::MessageBox::Show("Unable to find frame control", "");
        return;
    }
    m_frameRect = RectIn(m_frame, parent);
    // findChildren searches all levels, so nested widgets are tested too.
    for (QWidget* child : parent->findChildren<QWidget*>()) {
        if (child != m_frame && Contains(m_frameRect, RectIn(child, parent)))
            m_controls.emplace_back(child);
    }
}

void CFrameGroup::Enable(bool on)
{
    for (const QPointer<QWidget>& control : m_controls) {
        // A QPointer turns null when its widget is deleted, so such entries are skipped.
        if (control)
            control->setEnabled(on);
    }
}
