#pragma once
// The station wizard's free x-axis page: ALL measures the origin point, then the direction point (which give
// the orientation and the station's position), then, when wanted, the height reference point.

#include "app/ui/wizard/CPropPageWizStpBase.h"
#include "app/ui/wizard/KaStpWizardSteps.h"

class CStaticEx;
class QCheckBox;
class QLineEdit;
class QPushButton;

class CPropPageWizStpSetXAxisFree : public CPropPageWizStpBase {
public:
    enum ControlId : int {
        IdAutoClose = 1011,
        IdLaser = 1021,
        IdTakeOrigin = 1025,
        IdShift = 1026,
        IdShiftX = 1081,
        IdShiftY = 1082,
        IdShiftZ = 1083,
        IdOriginDone = 1093,
        IdAll = 1127,
        IdRec = 1128,
        IdDist = 1129,
        IdDirectionDone = 1132,
        IdHeightDone = 1133,
        IdReflectorHeight = 1185,
        IdDirectionLabel = 1237,
        IdOriginLabel = 1238,
        IdHeightLabel = 1239,
    };

    explicit CPropPageWizStpSetXAxisFree(CDlgStpWizard* wizard);

    void OnSetActive() override;
    void OnKillActive() override;
    bool isComplete() const override { return m_steps.CanFinish(); }
    const KaStpFreeXAxisSteps& Steps() const { return m_steps; }

protected:
    bool OnWizardFinish() override;
    void OnMeasurement(const MeasurementRecord& record) override;

private:
    bool ReadFields();

    KaStpFreeXAxisSteps m_steps;
    bool m_setUp = false;
    QLineEdit* m_reflector;
    QLineEdit* m_shift[3];
    QCheckBox* m_takeOrigin;
    QCheckBox* m_autoClose;
    QCheckBox* m_laser;
    QPushButton* m_rec;
    QPushButton* m_dist;
    QPushButton* m_all;
    CStaticEx* m_labels[3]; // origin, direction, height
    CStaticEx* m_done[3];
};
