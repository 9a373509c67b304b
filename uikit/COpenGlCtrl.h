#pragma once
// The 3D view of a GlCoordPainter: dragging with the left button turns it, with the right button moves it,
// the wheel zooms, and a click without dragging asks the painter for the point under the pointer and hands it
// (or null) to OnPointClicked.

#include "uikit/UiKitExport.h"

#include <QPoint>
#include <QWidget>

class GlCoordPainter;
class KaPoint;

class UIKIT_API COpenGlCtrl : public QWidget {
public:
    // The painter is not owned and must outlive the view.
    COpenGlCtrl(GlCoordPainter& painter, QWidget* parent = nullptr);
    ~COpenGlCtrl() override;

    // Makes the view ready to show its painter's picture; returns true.
    bool OpenGlCtrlInit();
    GlCoordPainter& Painter() const { return m_painter; }

protected:
    // A click: the point under the pointer, or null.
    virtual void OnPointClicked(KaPoint* point);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    GlCoordPainter& m_painter;
    QPoint m_pressed;
    QPoint m_last;
    bool m_dragging = false;
};
