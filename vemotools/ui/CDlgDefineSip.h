#pragma once
// Base of the plane definition dialog: lists the candidate points, the user checks the ones the plane goes
// through (each one's distance from their plane shown as it is checked), and OK fits the plane (KaSipDefinition) and stores it in the plane list. A failed fit says why and
// keeps the dialog open. The derived dialog supplies the point list and the plane list.

#include "core/geometry/KaCalcPlane.h"
#include "uikit/ETSLayoutDialog.h"
#include "vemotools/ui/VemoToolsUiExport.h"

class CCoordListCtrl;
class KaPlane;
class KaPlaneList;
class KaPointList;
class QLineEdit;

class VEMOTOOLSUI_API CDlgDefineSip : public ETSLayoutDialog {
public:
    enum ControlId : int { IdPoints = 1088, IdName = 1059 };

    // With mode 1 the fitted plane is stored in the plane list on OK; with 0 it is only fitted.
    CDlgDefineSip(QWidget* parent, int mode);
    ~CDlgDefineSip() override;

    virtual KaPointList* GetPointList() = 0;
    virtual KaPlaneList* GetPlaneList() = 0;

    // The plane stored by the last OK, null before.
    KaPlane* GetNewPlane() const { return m_newPlane; }
    const KaCalcPlane& GetFit() const { return m_fit; }
    CCoordListCtrl* GetPointsCtrl() const { return m_points; }
    QWidget* GetControl(int id) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    // Fits the points marked active as they stand and shows each one's distance from that plane (the "ds"
    // column); 0 for all while fewer than three are marked or they give no plane.
    void UpdateResiduals();

private:
    int m_mode;
    KaCalcPlane m_fit;
    KaPlane* m_newPlane = nullptr;
    CCoordListCtrl* m_points = nullptr;
    QLineEdit* m_name = nullptr;
};
