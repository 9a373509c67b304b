/*
 * Orients the station by one measured direction and, if wanted, a height reference point. The step
 * logic lies in m_steps: OnMeasurement hands it the record, the device info and the wizard's
 * state, and turns the outcome into a message, a change to the height step or a press of Finish.
 * Widgets are set up once, on the first visit. Receiving and the OK marks are renewed on each
 * visit, while the step reached is kept.
 */
#include "app/ui/wizard/CPropPageWizStpSetXAxis.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/wizard/CDlgStpWizard.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "platform/MessageBox.h"
#include "uikit/CStaticEx.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

CPropPageWizStpSetXAxis::CPropPageWizStpSetXAxis(CDlgStpWizard* wizard)
    : CPropPageWizStpBase(wizard, KaStpWizardState::PageXAxis)
    , m_autoClose(Named(new QCheckBox(Text(IdAutoClose), this), IdAutoClose))
    , m_laser(Named(new QCheckBox(QString::fromStdWString(KaVemoString(kStrLaser)), this), IdLaser))
    , m_rec(Named(new QPushButton(QString::fromStdWString(KaVemoString(kStrMeasureRec)), this), IdRec))
    , m_all(Named(new QPushButton(QString::fromStdWString(KaVemoString(kStrMeasureAll)), this), IdAll))
    , m_dist(Named(new QPushButton(QString::fromStdWString(KaVemoString(kStrMeasureDist)), this), IdDist))
    , m_directionLabel(Named(new CStaticEx(this), IdDirectionLabel))
    , m_heightLabel(Named(new CStaticEx(this), IdHeightLabel))
    , m_directionDone(Named(new CStaticEx(this), IdDirectionDone))
    , m_heightDone(Named(new CStaticEx(this), IdHeightDone))
{
    m_directionLabel->SetWindowText(Text(IdDirectionLabel).toStdWString());
    m_heightLabel->SetWindowText(Text(IdHeightLabel).toStdWString());
    auto* grid = new QGridLayout;
    grid->addWidget(m_directionLabel, 0, 0);
    grid->addWidget(m_directionDone, 0, 1);
    grid->addWidget(m_heightLabel, 1, 0);
    grid->addWidget(m_heightDone, 1, 1);
    Body()->addLayout(grid);
    Body()->addWidget(m_autoClose);
    Body()->addStretch(1);
    AddMeasureButtons(m_laser, m_rec, m_dist, m_all);
    // OnMeasurement enables ALL after the direction step. DIST has no handler and stays disabled.
    m_all->setEnabled(false);
    m_dist->setEnabled(false);
}

void CPropPageWizStpSetXAxis::OnSetActive()
{
    // Done on the first visit and not in the constructor, because the height wish is known only
    // after the first page was stored. Later visits keep the user's auto-close choice.
    if (!m_setUp) {
        m_setUp = true;
        m_autoClose->setChecked(true);
        m_directionDone->SetBold(true);
        m_heightDone->SetBold(true);
        SetFlashing(m_directionLabel, true);
        ShowLaserState(m_laser);
        if (!Wizard()->State().heightReferenceWanted)
            SetGrey(m_heightLabel, true);
    }
    StartReceiving();
    // With the flag cleared isComplete is false, and the signal below makes QWizard disable Finish
    // until something is measured.
    m_measuredThisVisit = false;
    m_directionDone->SetWindowText(L"");
    m_heightDone->SetWindowText(L"");
    emit completeChanged();
}

void CPropPageWizStpSetXAxis::OnKillActive()
{
    StopReceiving();
}

void CPropPageWizStpSetXAxis::OnMeasurement(const MeasurementRecord& record)
{
    // Zeroed, so the steps get defined values even without an instrument.
    DeviceInfo device{};
    if (KaTheodolit* instrument = Wizard()->GetTheodolit())
        instrument->GetDeviceInfo(device);
    // Read before the call below, which may advance it: the display has to mark the step just
    // measured, not the next one.
    const int step = m_steps.GetStep();
    const KaStpOutcome outcome = m_steps.OnMeasurement(record, device, Wizard()->State(), m_autoClose->isChecked());
    // Nothing on the page changes here, so the user can repeat the same step.
    if (outcome == KaStpOutcome::MissingValues) {
        KaVemoMessageBox(kStrCannotCompute, kaplat::MessageBox::Ok);
        return;
    }
    if (outcome == KaStpOutcome::Failed)
        return;
    // Set before the signal, because isComplete reads it when QWizard asks.
    m_measuredThisVisit = true;
    emit completeChanged();
    const std::wstring ok = KaVemoString(kStrOk);
    if (step == 0) {
        m_directionDone->SetWindowText(ok);
        // No height step follows, so the change of buttons and labels below is skipped.
        if (outcome == KaStpOutcome::Finish) {
            PressFinish();
            Beep();
            return;
        }
        // REC triggers angles only and ALL everything, so the swap keeps the user from answering
        // the height step with angles alone.
        m_rec->setEnabled(false);
        m_all->setEnabled(true);
        SetFlashing(m_directionLabel, false);
        SetFlashing(m_heightLabel, true);
        Beep();
        return;
    }
    SetFlashing(m_heightLabel, false);
    m_heightDone->SetWindowText(ok);
    // With any other outcome the page stays open and the user presses Finish.
    if (outcome == KaStpOutcome::Finish)
        PressFinish();
}

bool CPropPageWizStpSetXAxis::OnWizardFinish()
{
    // Runs for the button and for PressFinish alike, since both go through validatePage.
    m_steps.Finish(Wizard()->State());
    return true;
}
