#pragma once
// The planes page: the project's planes as a list or in a 3D view with the project's points, and the plane
// definition dialog behind "Optionen...". User-interface thread only.

#include "app/project/CVirtualVemoProject.h"
#include "core/util/KaVemoHelp.h"
#include "uikit/ETSLayoutPropertyPage.h"

class CCooOpenGLCtrl;
class CKaVemoIpc;
class CSipListCtrl;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedLayout;

class CPropPageEbenen : public ETSLayoutPropertyPage, public CVirtualVemoProject {
public:
    enum ControlId : int { IdView = 1086, IdList = 1088, IdOptions = 1005, IdShowList = 1100, IdShowGraphic = 1099 };

    CPropPageEbenen();
    ~CPropPageEbenen() override;

    // Not owned; may be null.
    void SetKaVemoIpc(CKaVemoIpc* ipc) { m_ipc = ipc; }
    QWidget* GetControl(int id) const;
    CSipListCtrl* GetListCtrl() const { return m_list; }

    // The options menu (the caller owns it).
    QMenu* CreateOptionsMenu();
    // Runs the plane definition dialog on the project's points and planes.
    void OnDefinePlane();

    bool OnInitDialog() override;
    bool OnSetActive() override;

private:
    void ShowGraphic(bool graphic);

    KaVemoHelp m_help;
    CKaVemoIpc* m_ipc = nullptr;
    CCooOpenGLCtrl* m_view = nullptr;
    CSipListCtrl* m_list = nullptr;
    QStackedLayout* m_stack = nullptr;
    QPushButton* m_options = nullptr;
    QRadioButton* m_showList = nullptr;
    QRadioButton* m_showGraphic = nullptr;
};
