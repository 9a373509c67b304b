/*
 * Draws a window's two jamb outlines and its label in the symbol's own system, and moves its
 * dimensions between fields and registry. ReadSettings has to run before drawing if saved values
 * are to show; otherwise the defaults apply. SaveSettings writes the same set under the same keys.
 */
#include "cadplugin/AcDbDrawWindow.h"

#include "cadhost/AcDb3dPolyline.h"
#include "cadplugin/KaArchToolRegistry.h"

bool AcDbDrawWindow::DrawSymbol(AcDbObjectId layer)
{
    const double w = width;
    AcGePoint3dArray first;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(0, a, 0), AcGePoint3d(b, a, 0),
                                 AcGePoint3d(b, a + c, 0)})
        first.append(p);
    // The first outline mirrored about the middle of the opening: with width 1 and a, b and c 0.1
    // it runs (1, 0), (1, 0.1), (0.9, 0.1), (0.9, 0.2).
    AcGePoint3dArray second;
    for (const AcGePoint3d& p : {AcGePoint3d(w, 0, 0), AcGePoint3d(w, a, 0), AcGePoint3d(w - b, a, 0),
                                 AcGePoint3d(w - b, a + c, 0)})
        second.append(p);
    bool appended = AppendPlaced(new AcDb3dPolyline(AcDb::k3dSimplePoly, first), layer);
    // &= evaluates its right side even after a failure, so the second jamb is tried in any case.
    appended &= AppendPlaced(new AcDb3dPolyline(AcDb::k3dSimplePoly, second), layer);
    return appended;
}

bool AcDbDrawWindow::DrawLabel(AcDbObjectId layer)
{
    // Labels pick these values by position (V0 width, V1 parapet height, V2 opening height), so a
    // new order would change labels already saved.
    return AppendLabel(layer, {width / 8, -width / 10, 0}, label, {width, bottom, top - bottom, top});
}

void AcDbDrawWindow::ReadSettings()
{
    // A width of 0 or less (an older version saved 0 after a failed width measurement) would cut no opening.
    double kept = width;
    KaArchToolRegistry::ReadNumber("WindowWidth", kept);
    if (kept > 0)
        width = kept;
    KaArchToolRegistry::ReadNumber("WindowTop", top);
    KaArchToolRegistry::ReadNumber("WindowBottom", bottom);
    KaArchToolRegistry::ReadNumber("WindowA", a);
    KaArchToolRegistry::ReadNumber("WindowB", b);
    KaArchToolRegistry::ReadNumber("WindowC", c);
    KaArchToolRegistry::ReadLabel(KaArchToolRegistry::kWindowLabelKey, label);
}

bool AcDbDrawWindow::SaveSettings() const
{
    bool saved = KaArchToolRegistry::WriteNumber("WindowWidth", width);
    saved &= KaArchToolRegistry::WriteNumber("WindowTop", top);
    saved &= KaArchToolRegistry::WriteNumber("WindowBottom", bottom);
    saved &= KaArchToolRegistry::WriteNumber("WindowA", a);
    saved &= KaArchToolRegistry::WriteNumber("WindowB", b);
    saved &= KaArchToolRegistry::WriteNumber("WindowC", c);
    saved &= KaArchToolRegistry::SaveLabel(KaArchToolRegistry::kWindowLabelKey, label);
    return saved;
}
