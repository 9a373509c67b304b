#pragma once
// The station wizard's x-axis page (origin at the station): REC measures the direction that becomes the
// positive x-axis; then, when wanted, ALL measures the height reference point.

#include "app/ui/wizard/CPropPageWizStpBase.h"
#include "app/ui/wizard/KaStpWizardSteps.h"

class CStaticEx;
class QCheckBox;
class QPushButton;

class CPropPageWizStpSetXAxis : public CPropPageWizStpBase {
public:
    enum ControlId : int {
        IdAutoClose = 1011,
        IdRec = 1016,
        IdLaser = 1021,
        IdAll = 1127,
        IdDist = 1130,
        IdDirectionDone = 1131,
        IdHeightDone = 1132,
        IdHeightLabel = 1237,
        IdDirectionLabel = 1238,
    };

    explicit CPropPageWizStpSetXAxis(CDlgStpWizard* wizard);

    void OnSetActive() override;
    void OnKillActive() override;
    // Finish waits for a measurement on each visit; the step reached stays.
    bool isComplete() const override { return m_measuredThisVisit && m_steps.CanFinish(); }
    const KaStpXAxisSteps& Steps() const { return m_steps; }

protected:
    bool OnWizardFinish() override;
    void OnMeasurement(const MeasurementRecord& record) override;

private:
    KaStpXAxisSteps m_steps;
    bool m_setUp = false;
    bool m_measuredThisVisit = false;
    QCheckBox* m_autoClose;
    QCheckBox* m_laser;
    QPushButton* m_rec;
    QPushButton* m_all;
    QPushButton* m_dist;
    CStaticEx* m_directionLabel;
    CStaticEx* m_heightLabel;
    CStaticEx* m_directionDone;
    CStaticEx* m_heightDone;
};
