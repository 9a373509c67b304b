#pragma once
// The points page: the project's points (the control points) as a list or in a 3D view. The user marks the
// active control points (in the list, the view or the selection text), imports and saves coordinate files,
// turns a motorised instrument towards a point and makes a point a station. While it is the active tab it
// merges the points and point lists the CAD plug-in sends. User-interface thread only.

#include "app/project/CVirtualVemoProject.h"
#include "core/objects/KaObserver.h"
#include "core/objects/Link.h"
#include "core/objects/LinkHdl.h"
#include "uikit/ETSLayoutPropertyPage.h"

#include <cstdint>
#include <string>

class CCooOpenGLCtrl;
class CCoordListCtrl;
class CKaVemoIpc;
class KaTheodolit;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedLayout;

class CPropPagePunkte : public ETSLayoutPropertyPage, public CVirtualVemoProject, public KaObserver, public LinkHdl {
public:
    enum ControlId : int {
        IdView = 1086,
        IdList = 1088,
        IdSelection = 1180,
        IdOptions = 1005,
        IdShowList = 1100,
        IdShowGraphic = 1099,
    };

    CPropPagePunkte();
    ~CPropPagePunkte() override;

    // Not owned; null while the sheet has handed none over.
    void SetTheodolit(KaTheodolit* instrument) { m_instrument = instrument; }
    KaTheodolit* GetTheodolit() const { return m_instrument; }
    // Not owned; may be null.
    void SetKaVemoIpc(CKaVemoIpc* ipc) { m_ipc = ipc; }
    CKaVemoIpc* GetKaVemoIpc() const { return m_ipc; }
    QWidget* GetControl(int id) const;

    // The options menu with its commands enabled for the current selection (the caller owns it).
    QMenu* CreateOptionsMenu();
    void OnClearList();
    // Reads a coordinate or GSI file into the project's points; the lines that gave no point are told.
    void OnImportCoo();
    // Writes the project's points to a point file and tells a failure, or notes of a save that worked; the
    // project's own files are saved as the whole project.
    void OnSaveAs();
    // Turns the instrument towards the selected point while a station is oriented; else says so.
    void OnPositionInstrument();
    void OnTakeAsStation();
    void OnChangeSelection();

    std::int32_t OnPointClicked(void* point);
    std::int32_t OnReceivedCoord(void* argument);
    std::int32_t OnReceivedCoordList(void* argument);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    // The project's point list changed.
    void Notify(KaNotifyEvent* event) override;

private:
    void UpdateSelectionText();
    void ShowGraphic(bool graphic);

    KaTheodolit* m_instrument = nullptr;
    CKaVemoIpc* m_ipc = nullptr;
    Link m_previousCoordLink;
    Link m_previousCoordListLink;
    bool m_linksTaken = false;
    bool m_updating = false;
    CCooOpenGLCtrl* m_view = nullptr;
    CCoordListCtrl* m_list = nullptr;
    QStackedLayout* m_stack = nullptr; // the list or the view, filling the page
    QLineEdit* m_selection = nullptr;
    QPushButton* m_options = nullptr;
    QRadioButton* m_showList = nullptr;
    QRadioButton* m_showGraphic = nullptr;
};
