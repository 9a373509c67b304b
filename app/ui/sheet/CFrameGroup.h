#pragma once
// Switches all controls that lie inside a frame control of a dialog on or off in one call. A control belongs
// to the frame when its four corners lie inside the frame's rectangle, the left and top edges counting as
// inside and the right and bottom edges as outside. User-interface thread only.

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

class CFrameGroup {
public:
    // Collects the controls of parent inside the frame whose object name is frameId; an unknown frame shows
    // "Unable to find frame control" and leaves the group empty.
    void Attach(QWidget* parent, int frameId);
    // Enables or disables the collected controls, in the order they were collected.
    void Enable(bool on);

    const std::vector<QPointer<QWidget>>& GetControls() const { return m_controls; }
    // True when every corner of control lies inside frame (rectangles in one coordinate system).
    static bool Contains(const QRect& frame, const QRect& control);

private:
    QWidget* m_frame = nullptr;
    QWidget* m_parent = nullptr;
    QRect m_frameRect;
    std::vector<QPointer<QWidget>> m_controls;
};
