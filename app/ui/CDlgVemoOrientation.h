#pragma once
// The station orientation dialog "Standpunktorientierung": the instrument stands on a known station; the
// directions measured to control points give its orientation, recomputed after every change, and OK hands it
// to the instrument. The station is held by identity: when it leaves the project (deleted, another project)
// the dialog closes. Modeless. User-interface thread only.

#include "app/ui/CDlgStationMeasuring.h"
#include "app/ui/KaStationOrientationLogic.h"

#include <string>

class CFSParameterListCtrl;
class CStaticEx;
class CVemoStandpunktList;
class QLineEdit;
class QPushButton;

class CDlgVemoOrientation : public CDlgStationMeasuring {
public:
    enum ControlId : int {
        IdCompute = 4,
        IdOrientation = 1067,
        IdStdDev = 1068,
        IdX = 1081,
        IdY = 1082,
        IdZ = 1083,
        IdList = 1091,
        IdStatus = 1141,
        IdInstrumentHeight = 1179,
    };

    // station is an element of stations; none of them is owned; instrument and ipc may be null.
    CDlgVemoOrientation(QWidget* parent, KaPointList* points, CVemoStandpunktList* stations, CVemoStandpunkt* station,
                        KaTheodolit* instrument, CKaVemoIpc* ipc, int lengthUnit, bool modal);
    ~CDlgVemoOrientation() override;

    KaStationOrientationLogic& Logic() { return m_logic; }
    CFSParameterListCtrl* GetList() const { return m_list; }
    QWidget* GetControl(int id) const;
    const std::wstring& GetStatusText() const { return m_statusText; }

    void Notify(KaNotifyEvent* event) override;
    void OnCompute();
    void OnInstrumentHeightChange();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(KaDataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;
    void OnDataPacket() override;
    void OnReceivedCoord(const KaPoint& point) override;
    void SyncWithPoints() override;

private:
    void OnStationLost();

    KaStationOrientationLogic m_logic;
    int m_lengthUnit;
    double m_instrumentHeight = 0;
    double m_position[3] = {};
    std::wstring m_statusText;

    QLineEdit* m_heightEdit = nullptr;
    QLineEdit* m_orientationEdit = nullptr;
    QLineEdit* m_stdDevEdit = nullptr;
    QLineEdit* m_positionEdit[3] = {};
    CFSParameterListCtrl* m_list = nullptr;
    CStaticEx* m_status = nullptr;
    QPushButton* m_compute = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
