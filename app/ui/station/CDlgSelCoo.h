#pragma once
// "Passpunkte wählen": a point list shown as a table and as a 3D view. Opening it clears the selection and
// "active" marks of the points. Remembers its window position. User-interface thread only.

#include "uikit/CWinPosSize.h"
#include "uikit/ETSLayoutDialog.h"

class CCooOpenGLCtrl;
class CCoordListCtrl;
class KaPointList;

class CDlgSelCoo : public ETSLayoutDialog, public CWinPosSize {
public:
    enum ControlId : int { IdView = 1000, IdList = 1235 };

    explicit CDlgSelCoo(QWidget* parent = nullptr);
    ~CDlgSelCoo() override;

    // The points to show; not owned, must outlive the dialog.
    void SetCoordList(KaPointList* points) { m_points = points; }

protected:
    bool OnInitDialog() override;
    void done(int result) override;

private:
    CCooOpenGLCtrl* m_view = nullptr;
    CCoordListCtrl* m_list = nullptr;
    KaPointList* m_points = nullptr;
};
