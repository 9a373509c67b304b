#pragma once
// The free stationing dialog "Freie Stationierung": one row per control point (activated project points and
// points picked in the CAD drawing); each full measurement fills the selected row and moves on to the next;
// from two filled rows on the station is computed after every change, and OK takes it into the project as a
// new station on which the instrument then stands, oriented. Modeless. User-interface thread only.

#include "app/ui/station/CDlgStationMeasuring.h"
#include "app/ui/station/KaFreeStationingLogic.h"

#include <string>

class CVemoStandpunktList;
class QCheckBox;
class QLineEdit;

class CDlgFreieStationierung : public CDlgStationMeasuring {
public:
    // Controls.
    enum ControlId : int {
        Id2D = 1007,
        IdStationName = 1062,
        IdInstrumentHeight = 1063,
        IdScale = 1064,
        IdOrientation = 1066,
        IdReflectorHeight = 1075,
        IdX = 1081,
        IdY = 1082,
        IdZ = 1083,
    };

    // None of them is owned; instrument and ipc may be null. lengthUnit: the project's (eKaUnit).
    CDlgFreieStationierung(QWidget* parent, KaPointList* points, CVemoStandpunktList* stations, KaTheodolit* instrument,
                           CKaVemoIpc* ipc, int lengthUnit, bool modal);
    ~CDlgFreieStationierung() override;

    KaFreeStationingLogic& Logic() { return m_logic; }
    // The fields as last taken, metres.
    double GetReflectorHeight() const { return m_reflectorHeight; }
    double GetInstrumentHeight() const { return m_instrumentHeight; }

    void OnCompute() override;
    void On2D();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(KaDataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;
    bool ReadFieldsForMeasurement() override;
    bool FieldsRead() override;
    bool AssignMeasurement(KaVemoMathMeasurement& row, const MeasurementRecord& record) override;
    void OnReceivedCoord(const KaPoint& point) override;
    void SyncWithPoints() override;

private:
    void ApplyColumns();
    // The fields that read, without a message: a field being mended keeps the value last taken. False when
    // one did not read.
    bool ReadFieldsQuietly();
    // While the list has no rows the status line says how control points get into it.
    void ShowRowsHint();

    KaFreeStationingLogic m_logic;
    CVemoStandpunktList* m_stations;
    int m_lengthUnit;
    bool m_checkPending = false;
    bool m_twoD = false;
    std::wstring m_name;
    double m_reflectorHeight = 0;
    double m_instrumentHeight = 0;

    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_reflectorEdit = nullptr;
    QLineEdit* m_heightEdit = nullptr;
    QLineEdit* m_result[5] = {}; // X, Y, Z, orientation, scale
    QCheckBox* m_2d = nullptr;
};
