#pragma once
// The current UCS and the camera of the one viewport (number 2): top view at first.

#include "cadhost/AcGeMatrix3d.h"
#include "cadhost/AcGsView.h"
#include "cadhost/CadhostExport.h"

namespace cadhost {

class CADHOST_API ViewState {
public:
    // UCS coordinates to world coordinates.
    const AcGeMatrix3d& Ucs() const { return m_ucs; }
    // False, the UCS unchanged, for a matrix that is not orthonormal.
    bool SetUcs(const AcGeMatrix3d& ucs);
    AcGePoint3d UcsToWorld(const AcGePoint3d& p) const { return m_ucs * p; }
    AcGePoint3d WorldToUcs(const AcGePoint3d& p) const { return m_ucs.inverse() * p; }
    const AcGsView& View() const { return m_view; }
    AcGsView& View() { return m_view; }
    static constexpr int kViewportNumber = 2;

private:
    AcGeMatrix3d m_ucs;
    AcGsView m_view;
};

} // namespace cadhost
