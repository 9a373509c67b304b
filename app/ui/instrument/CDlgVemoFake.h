#pragma once
// The manual measurement dialog: a measurement typed by hand and put into the instrument's queue as if the
// instrument had sent it, so that the measuring windows can be tried without an instrument. Its numbers are
// read like every typed number (the user's locale, each within the range of its kind). User-interface thread
// only.

#include "app/ui/instrument/KaManualMeasurement.h"
#include "uikit/ETSLayoutDialog.h"

#include <array>

class KaTheodolit;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CDlgVemoFake : public ETSLayoutDialog {
public:
    enum ControlId : int {
        IdInject = 1004,
        IdCode1Check = 1013,
        IdCode2Check = 1014,
        IdIdCheck = 1018,
        IdHzCheck = 1019,
        IdReflHeightCheck = 1026,
        IdStationHeightCheck = 1027,
        IdVCheck = 1029,
        IdCode1 = 1030,
        IdCode2 = 1031,
        IdDistance = 1049,
        IdId = 1059,
        IdHz = 1060,
        IdV = 1076,
        IdReflHeight = 1078,
        IdStationHeight = 1080,
        IdDistanceSpin = 1114,
        IdDistanceCheck = 1152,
        IdHzSpin = 1244,
        IdVSpin = 1245,
    };

    // The instrument is not owned and must outlive the dialog.
    CDlgVemoFake(QWidget* parent, KaTheodolit* instrument);
    ~CDlgVemoFake() override;

    // Queues the measurement of the ticked values; a ticked value that is no number or out of its range is
    // refused with its field's message and nothing is queued.
    void OnInject();
    // A spin of the value: up adds 0.5, down subtracts it (an empty field counts from 0).
    void OnSpin(KaManualMeasurement::Value value, bool up);
    // The values as last taken from the fields.
    const KaManualMeasurement& Values() const { return m_values; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(KaDataExchange& dx) override;

private:
    void OnEditChanged(KaManualMeasurement::Value value);

    KaTheodolit* m_instrument;
    KaManualMeasurement m_values;
    std::array<QCheckBox*, KaManualMeasurement::ValueCount> m_checks{};
    std::array<QLineEdit*, KaManualMeasurement::ValueCount> m_edits{}; // null for the codes
    QComboBox* m_code1 = nullptr;
    QComboBox* m_code2 = nullptr;
};
