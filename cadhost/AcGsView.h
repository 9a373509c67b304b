#pragma once
// A view's camera: position and target (world coordinates), up vector, and field width and height (drawing
// units).

#include "cadhost/AcGePoint3d.h"

class AcGsView {
public:
    AcGePoint3d position() const { return m_position; }
    AcGePoint3d target() const { return m_target; }
    AcGeVector3d upVector() const { return m_up; }
    double fieldWidth() const { return m_width; }
    double fieldHeight() const { return m_height; }
    void setView(const AcGePoint3d& position, const AcGePoint3d& target, const AcGeVector3d& up, double width,
                 double height)
    {
        m_position = position;
        m_target = target;
        m_up = up;
        m_width = width;
        m_height = height;
    }

private:
    AcGePoint3d m_position{0, 0, 1};
    AcGePoint3d m_target;
    AcGeVector3d m_up{0, 1, 0};
    double m_width = 10.0;
    double m_height = 10.0;
};
