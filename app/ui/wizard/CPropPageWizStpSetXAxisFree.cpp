/*
 * Orients the station by a free x-axis in up to three steps: origin, direction and, if wanted, the
 * height reference point. For each record the reflector height, the shift and the origin choice
 * are first read from the fields into m_steps, which then computes with the record and the
 * wizard's state. The outcome moves the flashing label on, shows a message or presses Finish. Each
 * visit starts again from the first step, because OnSetActive resets the steps.
 */
#include "app/ui/wizard/CPropPageWizStpSetXAxisFree.h"
#include "app/ui/sheet/KaHeightBounds.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/wizard/CDlgStpWizard.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "platform/MessageBox.h"
#include "uikit/CStaticEx.h"
#include "uikit/KaDataExchange.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const wchar_t* const kFormat = L"%.3f m";

} // namespace

CPropPageWizStpSetXAxisFree::CPropPageWizStpSetXAxisFree(CDlgStpWizard* wizard)
    : CPropPageWizStpBase(wizard, KaStpWizardState::PageXAxisFree)
    , m_reflector(Named(new QLineEdit(this), IdReflectorHeight))
    , m_shift{Named(new QLineEdit(this), IdShiftX), Named(new QLineEdit(this), IdShiftY),
              Named(new QLineEdit(this), IdShiftZ)}
    , m_takeOrigin(Named(new QCheckBox(Text(IdTakeOrigin), this), IdTakeOrigin))
    , m_autoClose(Named(new QCheckBox(QString::fromStdWString(KaVemoDialogText(kDlgWizXAxis, IdAutoClose)), this),
                        IdAutoClose))
    , m_laser(Named(new QCheckBox(QString::fromStdWString(KaVemoString(kStrLaser)), this), IdLaser))
    , m_rec(Named(new QPushButton(QString::fromStdWString(KaVemoString(kStrMeasureRec)), this), IdRec))
    , m_dist(Named(new QPushButton(QString::fromStdWString(KaVemoString(kStrMeasureDist)), this), IdDist))
    , m_all(Named(new QPushButton(QString::fromStdWString(KaVemoString(kStrMeasureAll)), this), IdAll))
    , m_labels{Named(new CStaticEx(this), IdOriginLabel), Named(new CStaticEx(this), IdDirectionLabel),
               Named(new CStaticEx(this), IdHeightLabel)}
    , m_done{Named(new CStaticEx(this), IdOriginDone), Named(new CStaticEx(this), IdDirectionDone),
             Named(new CStaticEx(this), IdHeightDone)}
{
    // Same order as m_labels and m_done; the index is also the step number OnMeasurement uses.
    const int labelIds[] = {IdOriginLabel, IdDirectionLabel, IdHeightLabel};
    auto* steps = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        m_labels[i]->SetWindowText(Text(static_cast<std::uint32_t>(labelIds[i])).toStdWString());
        steps->addWidget(m_labels[i], i, 0);
        steps->addWidget(m_done[i], i, 1);
    }
    Body()->addLayout(steps);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(Text(IdReflectorHeight), this), 0, 0);
    fields->addWidget(m_reflector, 0, 1);
    auto* shift = new QGroupBox(Text(IdShift), this);
    auto* shiftLayout = new QGridLayout(shift);
    const std::uint32_t axes[] = {kStrX, kStrY, kStrZ};
    for (int i = 0; i < 3; ++i) {
        // Each axis takes two columns, 2i for the label and 2i + 1 for the field: X has 0 and 1, Y
        // has 2 and 3, Z has 4 and 5.
        shiftLayout->addWidget(new QLabel(QString::fromStdWString(KaVemoString(axes[i])) + ":", shift), 0, 2 * i);
        shiftLayout->addWidget(m_shift[i], 0, 2 * i + 1);
    }
    Body()->addLayout(fields);
    Body()->addWidget(shift);
    Body()->addWidget(m_takeOrigin);
    Body()->addWidget(m_autoClose);
    Body()->addStretch(1);
    AddMeasureButtons(m_laser, m_rec, m_dist, m_all);
    // REC would deliver angles only and DIST has no handler. Neither is enabled again, so ALL
    // serves all the steps.
    m_rec->setEnabled(false);
    m_dist->setEnabled(false);
    KaDataExchange dx(false);
    double zero = 0;
    DDX_Text(dx, m_reflector, zero, kFormat, false);
    for (QLineEdit* edit : m_shift)
        DDX_Text(dx, edit, zero, kFormat, false);
}

void CPropPageWizStpSetXAxisFree::OnSetActive()
{
    // Only once, so that the user's auto-close choice survives a return to the page.
    if (!m_setUp) {
        m_setUp = true;
        m_autoClose->setChecked(true);
        for (CStaticEx* done : m_done)
            done->SetBold(true);
        ShowLaserState(m_laser);
    }
    StartReceiving();
    // An earlier visit may have ended at any step, so all marks and flashing are cleared before
    // the first label starts.
    for (int i = 0; i < 3; ++i) {
        m_done[i]->SetWindowText(L"");
        SetFlashing(m_labels[i], false);
    }
    SetFlashing(m_labels[0], true);
    // Comes before completeChanged, so that QWizard judges the page by the reset steps and not by
    // those of the last visit.
    m_steps.Reset();
    // Must follow the SetFlashing calls, which turn the label black and would wipe out the grey.
    SetGrey(m_labels[2], !Wizard()->State().heightReferenceWanted);
    emit completeChanged();
}

void CPropPageWizStpSetXAxisFree::OnKillActive()
{
    StopReceiving();
}

bool CPropPageWizStpSetXAxisFree::ReadFields()
{
    // The values go straight into m_steps without a local copy, so a caller has to stop when this
    // returns false. Failures add up in dx and are tested once at the end.
    KaDataExchange dx(true);
    DDX_Text(dx, m_reflector, m_steps.reflectorHeight, kFormat, false);
    // Checks the value just read, so it has to stay behind that exchange.
    DDV_MinMaxDouble(dx, m_steps.reflectorHeight, KaHeightBounds::kReflectorMin, KaHeightBounds::kReflectorMax,
                     KaHeightBounds::kUnit);
    DDX_Text(dx, m_shift[0], m_steps.shiftX, kFormat, false);
    DDX_Text(dx, m_shift[1], m_steps.shiftY, kFormat, false);
    DDX_Text(dx, m_shift[2], m_steps.shiftZ, kFormat, false);
    m_steps.takeOrigin = m_takeOrigin->isChecked();
    return !dx.Failed();
}

void CPropPageWizStpSetXAxisFree::OnMeasurement(const MeasurementRecord& record)
{
    // With an unreadable field or a reflector height out of range the record is dropped and the
    // step stays; the point must be measured again after the correction.
    if (!ReadFields())
        return;
    DeviceInfo device{};
    if (KaTheodolit* instrument = Wizard()->GetTheodolit())
        instrument->GetDeviceInfo(device);
    // Taken before the call, which may advance the step, so that the right row is marked below.
    const int step = m_steps.GetStep();
    const KaStpOutcome outcome = m_steps.OnMeasurement(record, device, Wizard()->State(), m_autoClose->isChecked());
    switch (outcome) {
    case KaStpOutcome::MissingValues:
        KaVemoMessageBox(kStrCannotCompute, kaplat::MessageBox::Ok);
        return;
    case KaStpOutcome::Failed:
        // Sent before the message box, which blocks until it is answered, so the buttons are up to
        // date behind it.
        emit completeChanged();
        KaVemoMessageBox(kStrNoOrientationUnknown, kaplat::MessageBox::Ok);
        return;
    default:
        break;
    }
    emit completeChanged();
    const std::wstring ok = KaVemoString(kStrOk);
    // Steps 0 and 1 map to their own row, and everything from 2 on to the last one. A step of 3
    // gives row 2 and stays inside the three-element arrays.
    const int shown = step < 2 ? step : 2;
    SetFlashing(m_labels[shown], false);
    m_done[shown]->SetWindowText(ok);
    // NextStep may come only from steps 0 and 1, since there is no label after index 2. With an
    // outcome that is neither this nor Finish, no new label flashes and the page waits for the
    // user.
    if (outcome == KaStpOutcome::NextStep)
        SetFlashing(m_labels[shown + 1], true);
    else if (outcome == KaStpOutcome::Finish)
        PressFinish();
}

bool CPropPageWizStpSetXAxisFree::OnWizardFinish()
{
    // Read again because the shift or the origin choice may have been edited after the last
    // measurement. A false keeps the page open, also when PressFinish started this.
    if (!ReadFields())
        return false;
    m_steps.Finish(Wizard()->State());
    return true;
}
