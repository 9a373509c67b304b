#pragma once
// The stake-out page: sets out target points with a motorised instrument. It keeps its own list of targets
// (copies of the project's selected or active points, or points received from the CAD plug-in), shows them as
// a list or in a 3D view, turns the instrument towards the target picked there and shows the differences of a
// check measurement to it (see KaStakeOutLogic). While it is the active tab it takes the instrument's
// measurements and the points picked in CAD. User-interface thread only.

#include "app/project/CVirtualVemoProject.h"
#include "app/ui/sheet/KaReceiverTakeOver.h"
#include "app/ui/points/KaStakeOutLogic.h"
#include "core/objects/KaObserver.h"
#include "core/objects/Link.h"
#include "core/objects/LinkHdl.h"
#include "core/points/KaPointList.h"
#include "platform/Windows.h"
#include "uikit/ETSLayoutPropertyPage.h"

#include <cstdint>

class CCooOpenGLCtrl;
class CCoordListCtrl;
class CKaVemoIpc;
class KaTheodolit;
class QLineEdit;
class QRadioButton;
class QStackedLayout;

class CPropPageAbsteckung : public ETSLayoutPropertyPage, public CVirtualVemoProject, public LinkHdl {
public:
    enum ControlId : int {
        IdView = 1086,
        IdList = 1088,
        IdHz = 1186,
        IdV = 1076,
        IdDistance = 1183,
        IdDx = 1055,
        IdDy = 1057,
        IdDz = 1056,
        IdReflectorHeight = 1175,
        IdLongitudinalOffset = 1044,
        IdShowList = 1100,
        IdShowGraphic = 1099,
        IdTakeControlPoints = 1001,
    };

    CPropPageAbsteckung();
    ~CPropPageAbsteckung() override;

    // Not owned; null while the sheet has handed none over.
    void SetTheodolit(KaTheodolit* instrument);
    KaTheodolit* GetTheodolit() const { return m_instrument; }
    // Not owned; may be null.
    void SetKaVemoIpc(CKaVemoIpc* ipc) { m_ipc = ipc; }
    CKaVemoIpc* GetKaVemoIpc() const { return m_ipc; }

    KaPointList* GetStakeOutList() { return &m_stakeOut; }
    // Appends a copy of the point to the stake-out list.
    void AddPoint(const KaPoint& point);
    // While the instrument is oriented: shows the values towards the target and turns the instrument there.
    void SetTarget(const KaPoint& target);
    // Fills the stake-out list from the project's selected or active points.
    void OnTakeControlPoints();
    // The list's selected target, null for none.
    KaPoint* GetSelectedTarget() const;

    double GetHorizontalAngleGon() const { return m_logic.GetTargetValues().hzGon; }
    double GetVerticalAngleGon() const { return m_logic.GetTargetValues().vGon; }
    double GetDistance() const { return m_logic.GetTargetValues().distance; }
    kaplat::WindowHandle GetReceiverHandle() const { return m_window; }
    QWidget* GetControl(int id) const;

    // The 3D view's click: the clicked point (or null) becomes the one marked.
    std::int32_t OnPointClicked(void* point);
    // A point picked in CAD: appended, selected and targeted.
    std::int32_t OnReceivedCoord(void* argument);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnDestroy() override;

protected:
    void DoDataExchange(KaDataExchange& dx) override;

private:
    kaplat::LParam OnWindowMessage(std::uint32_t message, kaplat::WParam wParam, kaplat::LParam lParam);
    void OnDataPacket();
    void OnSelectionChanged();
    void ShowGraphic(bool graphic);
    void TakeReceiver();
    void RestoreReceiver();

    KaTheodolit* m_instrument = nullptr;
    CKaVemoIpc* m_ipc = nullptr;
    KaPointList m_stakeOut;
    KaStakeOutLogic m_logic{nullptr};
    kaplat::WindowHandle m_window = nullptr;
    KaReceiverTakeOver m_receiver;
    Link m_previousCoordLink;
    bool m_coordLinkTaken = false;
    bool m_busy = false;
    double m_dx = 0, m_dy = 0, m_dz = 0;
    double m_reflectorHeight = 0;
    double m_longitudinalOffset = 0;

    CCooOpenGLCtrl* m_view = nullptr;
    CCoordListCtrl* m_list = nullptr;
    QStackedLayout* m_stack = nullptr; // the list or the view, filling the page
    QLineEdit* m_fields[8] = {};
    QRadioButton* m_showList = nullptr;
    QRadioButton* m_showGraphic = nullptr;
};
