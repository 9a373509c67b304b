#include "vemotools/ui/CCooOpenGLCtrl.h"

// The painter is a member made after the base, which only keeps a reference to it until then.
CCooOpenGLCtrl::CCooOpenGLCtrl(QWidget* parent) : COpenGlCtrl(m_painter, parent) {}

CCooOpenGLCtrl::~CCooOpenGLCtrl() = default;

Link CCooOpenGLCtrl::SetPointClickLink(const Link& link)
{
    Link previous = m_pointClick;
    m_pointClick = link;
    return previous;
}

void CCooOpenGLCtrl::OnPointClicked(KaPoint* point)
{
    if (m_pointClick.IsSet())
        m_pointClick.Call(point);
    update();
}
