#pragma once
// The station orientation dialog "Standpunktorientierung": the instrument stands on a known station; the
// directions measured to control points give its orientation, recomputed after every change, and OK hands it
// to the instrument. The station is held by identity: when it leaves the project (deleted, another project)
// the dialog closes. Modeless. User-interface thread only.

#include "app/ui/station/CDlgStationMeasuring.h"
#include "app/ui/station/KaStationOrientationLogic.h"

#include <optional>
#include <string>

class CVemoStandpunktList;
class QLineEdit;

class CDlgVemoOrientation : public CDlgStationMeasuring {
public:
    enum ControlId : int {
        IdOrientation = 1067,
        IdStdDev = 1068,
        IdX = 1081,
        IdY = 1082,
        IdZ = 1083,
        IdInstrumentHeight = 1179,
    };

    // station is an element of stations; none of them is owned; instrument and ipc may be null.
    CDlgVemoOrientation(QWidget* parent, KaPointList* points, CVemoStandpunktList* stations, CVemoStandpunkt* station,
                        KaTheodolit* instrument, CKaVemoIpc* ipc, int lengthUnit, bool modal);
    ~CDlgVemoOrientation() override;

    KaStationOrientationLogic& Logic() { return m_logic; }

    void OnCompute() override;
    // The instrument height as it is typed: a number goes into the station at once (which makes the instrument
    // unoriented until OK); a text that is no number (yet) changes nothing and says nothing.
    void OnInstrumentHeightChange();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(KaDataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;
    bool AssignMeasurement(KaVemoMathMeasurement& row, const MeasurementRecord& record) override;
    bool FieldsRead() override;
    void OnReceivedCoord(const KaPoint& point) override;
    void SyncWithPoints() override;

private:
    void OnStationLost();
    // The read-only fields (results and position) into their controls.
    void ExchangeResults(KaDataExchange& dx);
    // The instrument height (metres) of the station being oriented.
    double StationHeight();
    // The height field's number within the instrument heights, read without a message; none while it is not.
    std::optional<double> TypedHeight() const;

    KaStationOrientationLogic m_logic;
    int m_lengthUnit;
    double m_instrumentHeight = 0;
    double m_position[3] = {};

    QLineEdit* m_heightEdit = nullptr;
    QLineEdit* m_orientationEdit = nullptr;
    QLineEdit* m_stdDevEdit = nullptr;
    QLineEdit* m_positionEdit[3] = {};
};
