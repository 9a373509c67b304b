#pragma once
// The stake-out page: sets out target points with a motorised instrument. It keeps its own list of targets
// (copies) and turns the instrument towards the target it is given. It shows no controls yet.

#include "app/project/CVirtualVemoProject.h"
#include "core/points/KaPointList.h"
#include "uikit/ETSLayoutPropertyPage.h"

class CKaVemoIpc;
class KaTheodolit;

class CPropPageAbsteckung : public ETSLayoutPropertyPage, public CVirtualVemoProject {
public:
    CPropPageAbsteckung();
    ~CPropPageAbsteckung() override;

    // Not owned; null while the sheet has handed none over.
    void SetTheodolit(KaTheodolit* instrument) { m_instrument = instrument; }
    KaTheodolit* GetTheodolit() const { return m_instrument; }
    // Not owned; may be null.
    void SetKaVemoIpc(CKaVemoIpc* ipc) { m_ipc = ipc; }
    CKaVemoIpc* GetKaVemoIpc() const { return m_ipc; }

    KaPointList* GetStakeOutList() { return &m_stakeOut; }
    // Appends a copy of the point to the stake-out list.
    void AddPoint(const KaPoint& point);
    // While the instrument is oriented: the horizontal angle (gon, the instrument's reading in [0, 400]), the
    // zenith angle (gon) and the horizontal distance (metres) to the target, and the instrument turns there.
    // Nothing happens while it is not oriented.
    void SetTarget(const KaPoint& target);

    double GetHorizontalAngleGon() const { return m_horizontalGon; }
    double GetVerticalAngleGon() const { return m_verticalGon; }
    double GetDistance() const { return m_distance; }

private:
    KaTheodolit* m_instrument = nullptr;
    CKaVemoIpc* m_ipc = nullptr;
    KaPointList m_stakeOut;
    bool m_busy = false;
    double m_horizontalGon = 0;
    double m_verticalGon = 0;
    double m_distance = 0;
};
