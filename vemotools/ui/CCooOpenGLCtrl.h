#pragma once
// The 3D view of the program's point and plane lists: a COpenGlCtrl with its own GlCoordPainter, whose
// point-click Link is called with the clicked KaPoint* (null for a click beside every point).

#include "core/objects/Link.h"
#include "uikit/COpenGlCtrl.h"
#include "uikit/GlCoordPainter.h"
#include "vemotools/ui/VemoToolsUiExport.h"

class VEMOTOOLSUI_API CCooOpenGLCtrl : public COpenGlCtrl {
public:
    explicit CCooOpenGLCtrl(QWidget* parent = nullptr);
    ~CCooOpenGLCtrl() override;

    GlCoordPainter& GetPainter() { return m_painter; }
    // Returns the Link it replaces.
    Link SetPointClickLink(const Link& link);

protected:
    void OnPointClicked(KaPoint* point) override;

private:
    GlCoordPainter m_painter;
    Link m_pointClick;
};
