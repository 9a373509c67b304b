/*
 * Supplies what the wizard's pages share: the Next and Finish decision, the path of measurements
 * from the instrument, and flashing step labels. StartReceiving takes the receiver token for a
 * message window; the instrument's data packet message then leads through OnDataPacket to the
 * page's OnMeasurement. The token also guards the queue, so the measuring pages pair
 * StartReceiving on activation with StopReceiving on leaving. One timer drives all flashing labels
 * and runs only while there are some.
 */
#include "app/ui/wizard/CPropPageWizStpBase.h"

#include "app/instrument/KaTheodolit.h"
#include "app/project/CVemoProject.h"
#include "app/project/KaVemoAppSettings.h"
#include "app/ui/wizard/CDlgStpWizard.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "core/logging/KaDebugOutput.h"
#include "platform/Beeper.h"
#include "uikit/CStaticEx.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Compared with the whole flags word, so a record with this bit and others set still reaches the
// page.
constexpr std::uint32_t kErrorOnly = 0x100;
constexpr int kFlashMs = 500;

} // namespace

CPropPageWizStpBase::CPropPageWizStpBase(CDlgStpWizard* wizard, int dialogId)
    : QWizardPage(wizard), m_wizard(wizard), m_dialogId(dialogId), m_body(new QVBoxLayout(this))
{
    auto* title = Named(new CStaticEx(this), IdTitle);
    title->SetBold(true);
    title->SetWindowText(KaVemoDialogText(static_cast<std::uint32_t>(dialogId), 0));
    m_body->addWidget(title);
    m_flashTimer.setInterval(kFlashMs);
    connect(&m_flashTimer, &QTimer::timeout, this, [this] { OnFlash(); });
}

CPropPageWizStpBase::~CPropPageWizStpBase()
{
    // The receiver is given back before its window is destroyed, so the instrument is not left
    // with a dead handle.
    StopReceiving();
    kaplat::Windows::Destroy(m_window);
}

void CPropPageWizStpBase::Activate()
{
    m_help.SetActive();
    OnSetActive();
}

QWidget* CPropPageWizStpBase::GetControl(int id) const
{
    // Named stores the control id as a decimal object name. The search is recursive, so fields
    // inside a group box are found too; an unknown id gives null.
    return findChild<QWidget*>(QString::number(id));
}

QString CPropPageWizStpBase::Text(std::uint32_t control) const
{
    return QString::fromStdWString(KaVemoDialogText(static_cast<std::uint32_t>(m_dialogId), control));
}

int CPropPageWizStpBase::nextId() const
{
    // The route depends on the mode in the shared state, so the answer can change between calls.
    // QWizard takes -1 as the end of the wizard.
    const int next = KaStpWizardState::NextPage(m_dialogId, m_wizard->State().mode);
    return next == KaStpWizardState::StayOnPage ? -1 : next;
}

bool CPropPageWizStpBase::validatePage()
{
    // A page with no successor stores through OnWizardFinish, the others through OnWizardNext.
    return nextId() == -1 ? OnWizardFinish() : OnWizardNext();
}

void CPropPageWizStpBase::StartReceiving()
{
    KaTheodolit* instrument = m_wizard->GetTheodolit();
    // A second call while the token is held does nothing, so it cannot discard measurements of the
    // running visit.
    if (!instrument || m_receiver.IsHeld())
        return;
    // The window is created on first use and kept until the destructor; only the token comes and
    // goes with each visit.
    if (!m_window) {
        m_window = kaplat::Windows::Create([this](std::uint32_t message, kaplat::WParam, kaplat::LParam) {
            KaTheodolit* current = m_wizard->GetTheodolit();
            if (current && message == current->GetDataPacketMessage())
                OnDataPacket();
            return kaplat::LParam(0);
        });
    }
    m_receiver = TakeReceiver(*instrument, m_window);
    // A measurement queued before this visit would otherwise be taken for the page's current step.
    instrument->DiscardMeasurements();
}

void CPropPageWizStpBase::StopReceiving()
{
    m_receiver.Release();
}

void CPropPageWizStpBase::OnDataPacket()
{
    KaTheodolit* instrument = m_wizard->GetTheodolit();
    // A message can still arrive after the token was released; the queue is then left alone.
    if (!instrument || !m_receiver.IsHeld())
        return;
    // The page owns the popped measurement. The record passed on is a reference into it, valid
    // only during the OnMeasurement call.
    std::unique_ptr<KaTheodolitMeasurement> measurement(instrument->PopMeasurement());
    if (!measurement || measurement->Record().flags == kErrorOnly)
        return;
    OnMeasurement(measurement->Record());
}

void CPropPageWizStpBase::AddMeasureButtons(QCheckBox* laser, QPushButton* rec, QPushButton* dist, QPushButton* all)
{
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(laser);
    buttons->addStretch(1);
    for (QPushButton* button : {rec, dist, all}) {
        // Otherwise Enter in an input field could press one of these buttons and start a
        // measurement.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    m_body->addLayout(buttons);
    connect(rec, &QPushButton::clicked, this, [this] {
        if (KaTheodolit* instrument = m_wizard->GetTheodolit())
            instrument->TriggerMeasurement(KaTheodolit::MeasureAngles);
    });
    connect(all, &QPushButton::clicked, this, [this] {
        if (KaTheodolit* instrument = m_wizard->GetTheodolit())
            instrument->TriggerMeasurement(KaTheodolit::MeasureAll);
    });
    // Uses clicked, not toggled, so that setChecked in ShowLaserState does not switch the laser.
    connect(laser, &QCheckBox::clicked, this, [this](bool on) { m_wizard->SetLaserState(on); });
}

void CPropPageWizStpBase::ShowLaserState(QCheckBox* laser)
{
    const CVemoProject* project = m_wizard->GetProject();
    laser->setChecked(project && project->GetSettings() && project->GetSettings()->laser != 0);
}

void CPropPageWizStpBase::SetFlashing(CStaticEx* label, bool flashing)
{
    if (flashing) {
        m_flashing.insert(label);
        // A running timer is not restarted, so a label added later joins the common rhythm.
        if (!m_flashTimer.isActive())
            m_flashTimer.start();
        return;
    }
    m_flashing.erase(label);
    // The label may be in its red phase when it leaves the set, so black is restored here. This
    // also overwrites a grey set earlier.
    label->SetTextColor(0x000000);
    if (m_flashing.empty())
        m_flashTimer.stop();
}

void CPropPageWizStpBase::OnFlash()
{
    // At 500 ms per change, a full cycle of red and black takes one second.
    m_flashOn = !m_flashOn;
    for (CStaticEx* label : m_flashing)
        label->SetTextColor(m_flashOn ? 0xD00000 : 0x000000);
}

void CPropPageWizStpBase::SetGrey(CStaticEx* label, bool grey)
{
    // The mask drops the alpha byte, for example 0xFFA0A0A0 becomes 0xA0A0A0.
    const QColor colour = palette().color(QPalette::Disabled, QPalette::WindowText);
    label->SetTextColor(grey ? (colour.rgb() & 0xFFFFFF) : 0x000000);
}

void CPropPageWizStpBase::PressFinish()
{
    // QWizard::accept validates the current page before closing, so OnWizardFinish still runs and
    // can keep the page open.
    m_wizard->accept();
}

void CPropPageWizStpBase::Beep()
{
    if (!kaplat::Beeper::Beep(1000, 25))
        dbgprintf("station wizard: no beep\n");
}
