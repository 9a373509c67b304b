#pragma once
// The station page "Standpunkte": the project's stations and the instrument's current one, and the entry to
// station set-up: the station wizard (a local system), free stationing, choosing the current station (then
// oriented in the orientation dialog) and turning stations into control points. The two modeless station
// dialogs live beside the page; while either is open the set-up commands wait. User-interface thread only.

#include "app/project/CVirtualVemoProject.h"
#include "core/objects/KaObserver.h"
#include "core/objects/LinkHdl.h"
#include "core/util/KaVemoHelp.h"
#include "uikit/ETSLayoutPropertyPage.h"

#include <QPointer>
#include <QTimer>

class CDlgFreieStationierung;
class CDlgVemoOrientation;
class CKaVemoIpc;
class CStandpunktListCtrl;
class CStaticEx;
class CVemoStandpunkt;
class KaTheodolit;
class QMenu;
class QPushButton;

class CPropPageStandpunkt : public ETSLayoutPropertyPage, public CVirtualVemoProject, public KaObserver, public LinkHdl {
public:
    enum ControlId : int {
        IdStationWizard = 1000,
        IdStationText = 1050,
        IdList = 1088,
        IdFreeStationing = 1205,
        IdSelectCurrent = 1206,
        IdTakeAsControlPoints = 1207,
    };
    // Items of the context menu.
    enum MenuId : int {
        MenuFreeStationing = 32782,
        MenuStationWizard = 32783,
        MenuSelectCurrent = 32784,
        MenuTakeAsControlPoints = 32785,
    };

    CPropPageStandpunkt();
    ~CPropPageStandpunkt() override;

    // Not owned; null while the sheet has handed none over.
    void SetTheodolit(KaTheodolit* instrument) { m_instrument = instrument; }
    KaTheodolit* GetTheodolit() const { return m_instrument; }
    // Not owned; the application's endpoint unless set.
    void SetKaVemoIpc(CKaVemoIpc* ipc) { m_ipc = ipc; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnDestroy() override;

    void OnStationWizard();
    void OnFreeStationing();
    void OnSelectCurrentStation();
    void OnTakeAsControlPoints();
    void UpdateButtons();
    void UpdateStationText();

    // The instrument's codes 4 and 5 renew the station text.
    void Notify(KaNotifyEvent* event) override;
    std::int32_t OnStationListChanged(void* argument);

    CStandpunktListCtrl* GetList() const { return m_list; }
    QWidget* GetControl(int id) const;
    // The context menu with its items' states as they are now.
    QMenu* GetContextMenu();
    // The open dialogs, null for none.
    CDlgFreieStationierung* GetFreeStationingDialog() const;
    CDlgVemoOrientation* GetOrientationDialog() const;
    bool IsFreeStationingOpen() const { return !m_freeStationing.isNull(); }
    bool IsOrientationOpen() const { return !m_orientation.isNull(); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    static constexpr KaVemoHelp::Chapter kHelpChapter = 4;

    CKaVemoIpc* Ipc() const;
    void OpenOrientation(CVemoStandpunkt* station);

    KaVemoHelp m_help{kHelpChapter};
    KaTheodolit* m_instrument = nullptr;
    CKaVemoIpc* m_ipc = nullptr;
    KaObserver m_stationObserver;
    // The modeless dialogs have the page as their Qt parent and delete themselves when closed; these only watch.
    QPointer<CDlgFreieStationierung> m_freeStationing;
    QPointer<CDlgVemoOrientation> m_orientation;
    CStaticEx* m_stationText = nullptr;
    CStandpunktListCtrl* m_list = nullptr;
    QPushButton* m_buttons[4] = {};
    QMenu* m_menu = nullptr;
    QTimer m_timer;
};
