/*
 * Ties the program's pages, the bottom-row controls and the auto-save timer to one project and one
 * instrument, either of which may be null. The constructor makes the window handle and fills the
 * pages; CreateControls must then have built the bottom row before OnInitDialog registers with the
 * instrument, hands it the handle and starts the timer. After that the instrument reaches the
 * sheet by two ways, observer events in Notify and window messages in OnWindowMessage, and both
 * refresh the same buttons and indicator. Closing by button, key or system goes through
 * ConfirmExit.
 */
#include "app/ui/sheet/CPropSheetMain.h"

#include "app/instrument/KaTheodolit.h"
#include "app/project/CVemoProject.h"
#include "app/project/KaVemoAppSettings.h"
#include "app/ui/instrument/CDlgTheodolitMessage.h"
#include "app/ui/instrument/CDlgVemoPositioning.h"
#include "app/ui/instrument/KaLinkFaultText.h"
#include "app/ui/sheet/CKaVemoApp.h"
#include "app/ui/sheet/KaPointTextFile.h"
#include "app/ui/text/KaVemoMessages.h"
#include "app/ui/text/KaVemoPictures.h"
#include "app/ui/text/KaVemoProblemText.h"
#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaTextCodec.h"
#include "drivers/common/VemoApi.h"
#include "langres/CResourceDll.h"
#include "platform/MessageBox.h"
#include "uikit/CHistoryCombo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kAutoSaveTimerMs = 60000;
// The window's size when it opens, pixels.
constexpr int kInitialWidth = 800;
constexpr int kInitialHeight = 560;

QString PropSheetMainText(std::uint32_t id)
{
    return QString::fromStdWString(KaVemoString(id));
}

} // namespace

CPropSheetMain::CPropSheetMain(const wchar_t* caption, CVemoProject* project, KaTheodolit* instrument, QWidget* parent,
                               unsigned selectPage)
    : ETSLayoutPropertySheet(QString::fromStdWString(caption ? caption : L""), parent, static_cast<int>(selectPage))
    , m_project(project)
    , m_instrument(instrument)
    , m_caption(caption ? caption : L"")
{
    // The callback captures this, so the handle must not outlive the sheet; the destructor
    // destroys it.
    m_window = kaplat::Windows::Create([this](std::uint32_t message, kaplat::WParam wParam, kaplat::LParam lParam) {
        return OnWindowMessage(message, wParam, lParam);
    });
    // Only prepared here; the minutes start to run in OnInitDialog.
    m_autoSaveTimer.setInterval(kAutoSaveTimerMs);
    connect(&m_autoSaveTimer, &QTimer::timeout, this, [this] { OnAutoSaveTimer(); });
    AddPages();
}

// The temporary string behind c_str() lives until the delegated constructor has returned, and that
// constructor copies the text.
CPropSheetMain::CPropSheetMain(std::uint32_t captionId, CVemoProject* project, KaTheodolit* instrument, QWidget* parent,
                               unsigned selectPage)
    : CPropSheetMain(KaVemoString(captionId).c_str(), project, instrument, parent, selectPage)
{
}

CPropSheetMain::~CPropSheetMain()
{
    m_autoSaveTimer.stop();
    // The instrument lets go of the handle before it is destroyed, so it holds no dead one. The
    // flag keeps a sheet that never got through OnInitDialog from clearing a handle it did not
    // set.
    if (m_windowPassed && m_instrument)
        m_instrument->SetMainWindow(nullptr);
    kaplat::Windows::Destroy(m_window);
    RemoveFromNotifyParent();
}

void CPropSheetMain::AddPages()
{
    const CResourceDll languageTexts;
    // Without a project the pages get null settings as well.
    KaVemoAppSettings* settings = m_project ? m_project->GetSettings() : nullptr;
    m_einstellungen.SetSettings(settings);
    m_einstellungen.SetTheodolit(m_instrument);
    m_messung.SetProject(m_project);
    m_messung.SetTheodolit(m_instrument);
    m_projekt.SetSettings(settings);
    m_projekt.SetProject(m_project);
    m_ebenen.SetProject(m_project);
    m_ebenen.SetKaVemoIpc(GetKaVemoIpc());
    m_offline.SetProject(m_project);
    m_offline.SetTheodolit(m_instrument);
    m_punkte.SetProject(m_project);
    m_punkte.SetTheodolit(m_instrument);
    m_punkte.SetKaVemoIpc(GetKaVemoIpc());
    m_absteckung.SetProject(m_project);
    m_absteckung.SetTheodolit(m_instrument);
    m_absteckung.SetKaVemoIpc(GetKaVemoIpc());
    m_standpunkt.SetProject(m_project);
    m_standpunkt.SetTheodolit(m_instrument);

    AddPage(&m_messung);
    AddPage(&m_projekt);
    AddPage(&m_ebenen);
    AddPage(&m_standpunkt);
    AddPage(&m_punkte);
    AddPage(&m_absteckung);
    AddPage(&m_einstellungen);
    AddPage(&m_offline);
    AddPage(&m_info);
}

void CPropSheetMain::CreateControls(QHBoxLayout* pane)
{
    // The height is read before the Cancel button is destroyed, so the new buttons match the
    // standard ones; 24 pixels serve when there is no such button.
    const int height = GetButton(ButtonCancel) ? GetButton(ButtonCancel)->sizeHint().height() : 24;
    DestroyButton(ButtonCancel);
    DestroyButton(ButtonApply);

    m_laserIndicator = new QLabel(this);
    m_laserIndicator->setObjectName(QString::number(IdLaserIndicator));
    m_laserIndicator->setFixedSize(12, 12);
    m_laserIndicator->setAlignment(Qt::AlignCenter);
    m_laserIndicator->setPixmap(KaVemoLaserBitmap(false));

    m_laser = new QCheckBox(PropSheetMainText(kStrLaser), this);
    m_laser->setObjectName(QString::number(IdLaser));
    m_laser->setFixedWidth(100);
    m_rec = new QPushButton(PropSheetMainText(kStrMeasureRec), this);
    m_rec->setObjectName(QString::number(IdRec));
    m_dist = new QPushButton(PropSheetMainText(kStrMeasureDist), this);
    m_dist->setObjectName(QString::number(IdDist));
    m_all = new QPushButton(PropSheetMainText(kStrMeasureAll), this);
    m_all->setObjectName(QString::number(IdAll));
    for (QPushButton* button : {m_rec, m_dist, m_all})
        button->setFixedSize(50, height);
    m_remote = new QPushButton(PropSheetMainText(kStrRemoteControl), this);
    m_remote->setObjectName(QString::number(IdRemoteControl));
    m_remote->setFixedSize(140, height);
    // Push buttons in a Qt dialog are auto-default, so Return could otherwise trigger a
    // measurement.
    for (QPushButton* button : {m_rec, m_dist, m_all, m_remote})
        button->setAutoDefault(false);

    // The signal is clicked, not toggled: setChecked in SetLaserState and OnInitDialog does not
    // emit it, so setting the box from code does not come back through OnLaser.
    connect(m_laser, &QCheckBox::clicked, this, [this] { OnLaser(); });
    connect(m_rec, &QPushButton::clicked, this, [this] {
        if (m_instrument)
            m_instrument->TriggerMeasurement(KaTheodolit::MeasureAngles);
    });
    connect(m_dist, &QPushButton::clicked, this, [this] {
        if (m_instrument)
            m_instrument->TriggerMeasurement(KaTheodolit::MeasureDistance);
    });
    connect(m_all, &QPushButton::clicked, this, [this] {
        if (m_instrument)
            m_instrument->TriggerMeasurement(KaTheodolit::MeasureAll);
    });
    connect(m_remote, &QPushButton::clicked, this, [this] { CDlgVemoPositioning::ShowDialog(m_instrument); });

    pane->addWidget(m_remote, 0, Qt::AlignVCenter);
    pane->addStretch(1);
    for (QWidget* control : std::initializer_list<QWidget*>{m_rec, m_dist, m_all, m_laser, m_laserIndicator})
        pane->addWidget(control, 0, Qt::AlignVCenter);

    // A made-up connected event brings the new controls to the instrument's present state by the
    // same path as a real one. It comes last because Notify needs all the controls.
    KaNotifyEvent connected{KaTheodolit::NotifyConnected, nullptr, nullptr};
    Notify(&connected);
}

bool CPropSheetMain::OnInitDialog()
{
    const bool result = ETSLayoutPropertySheet::OnInitDialog();
    if (QPushButton* ok = GetButton(ButtonOk))
        ok->setText(PropSheetMainText(kStrClose));
    // From here on the instrument's events arrive in Notify; the destructor takes the registration
    // back.
    if (m_instrument)
        SetNotifyParent(m_instrument);
    const KaVemoAppSettings* settings = m_project ? m_project->GetSettings() : nullptr;
    // Qt hides a visible window when its flags change, so the flags are set here, while the dialog
    // is being prepared.
    if (settings && settings->alwaysOnTop)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    EnableByCapabilities();
    setWindowIcon(KaVemoIcon());
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    if (m_instrument) {
        // From now on the driver can send to OnWindowMessage; m_windowPassed tells the destructor
        // to withdraw the handle.
        m_instrument->SetMainWindow(m_window);
        m_windowPassed = true;
    }
    // Restores the saved laser state without SetLaserState, since the setting already holds it and
    // need not be written again.
    if (settings && settings->laser != 0) {
        m_laser->setChecked(true);
        if (m_instrument)
            m_instrument->SetLaser(true);
    }
    m_autoSaveTimer.start();
    // Takes the larger value in each direction: a size hint of 900 x 500 opens at 900 x 560.
    resize(sizeHint().expandedTo(QSize(kInitialWidth, kInitialHeight)));
    return result;
}

QWidget* CPropSheetMain::GetControl(int id) const
{
    switch (id) {
    case IdLaserIndicator:
        return m_laserIndicator;
    case IdLaser:
        return m_laser;
    case IdRec:
        return m_rec;
    case IdDist:
        return m_dist;
    case IdAll:
        return m_all;
    case IdRemoteControl:
        return m_remote;
    default:
        return nullptr;
    }
}

// Serves both the user's click and calls from code. The setting is written even without an
// instrument, so the choice is kept for the next OnInitDialog.
void CPropSheetMain::SetLaserState(bool on)
{
    if (m_laser)
        m_laser->setChecked(on);
    if (m_instrument)
        m_instrument->SetLaser(on);
    if (KaVemoAppSettings* settings = m_project ? m_project->GetSettings() : nullptr)
        settings->laser = on ? 1 : 0;
}

void CPropSheetMain::OnLaser()
{
    // Qt has already toggled the box when clicked arrives, so isChecked is the wanted state.
    SetLaserState(m_laser->isChecked());
}

void CPropSheetMain::Notify(KaNotifyEvent* event)
{
    // m_laser stands for the whole bottom row: events that come before CreateControls are dropped.
    if (!event || !m_laser)
        return;
    switch (event->type) {
    case KaTheodolit::NotifyConnected:
        EnableByCapabilities();
        ShowIndicator();
        break;
    case KaTheodolit::NotifyDisconnected:
        EnableByCapabilities();
        // Must follow EnableByCapabilities, which enables this button by the driver's capability
        // alone, whether or not a port is open.
        m_remote->setEnabled(false);
        ShowIndicator();
        break;
    // Only the picture follows these events; the check box and the setting stay as they are.
    case KaTheodolit::NotifyLaserOn:
    case KaTheodolit::NotifyLaserOff:
        ShowIndicator();
        break;
    default:
        break;
    }
}

void CPropSheetMain::EnableByCapabilities()
{
    // Zeroed first, so without an instrument no capability bit is set and every button goes off.
    DeviceInfo info{};
    if (m_instrument)
        m_instrument->GetDeviceInfo(info);
    const std::uint32_t capabilities = info.capabilities;
    // Without an open port nothing reaches the instrument; the buttons say why they are off.
    const bool portOpen = m_instrument && m_instrument->IsOpen();
    // An empty text removes the tooltip again once a port is open.
    const QString why = portOpen ? QString() : QString::fromStdWString(KaVemoString(kStrNoPortOpen));
    m_laser->setEnabled(portOpen && (capabilities & vemo::kCapLaser));
    m_all->setEnabled(portOpen && (capabilities & vemo::kCapMeasureAll));
    m_rec->setEnabled(portOpen && (capabilities & vemo::kCapMeasureAngles));
    m_dist->setEnabled(portOpen && (capabilities & vemo::kCapMeasureDistance));
    for (QWidget* control : std::initializer_list<QWidget*>{m_laser, m_all, m_rec, m_dist})
        control->setToolTip(why);
    m_remote->setEnabled(capabilities & vemo::kCapRemoteControl);
}

bool CPropSheetMain::PreTranslateMessage(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F1) {
        if (CKaVemoApp* app = GetKaVemoApp())
            app->OnHelp();
        // F1 is used up even when there is no application object to show the help.
        return true;
    }
    // A field that confirms its text with Return takes the key, so it cannot end the sheet.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched &&
        watched->property(CHistoryCombo::TakesReturnProperty).toBool())
        return false;
    // True swallows the key: Return, Enter and Escape would otherwise close the dialog, while
    // other keys go on to their control.
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

bool CPropSheetMain::ConfirmExit(bool ask)
{
    // Yes or No: a Cancel beside No would do the same.
    if (ask && kaplat::MessageBox::Show(wstring2string(KaVemoString(kStrExitQuestion)), "",
                                        kaplat::MessageBox::YesNo | kaplat::MessageBox::IconQuestion)
                   != kaplat::MessageBox::IdYes)
        return false;
    // Reached only after a Yes or when no question was wanted. The project then has its own say,
    // where 0 means go ahead; without an application object nothing holds the exit back.
    CKaVemoApp* app = GetKaVemoApp();
    return !app || app->QueryCloseProject() == 0;
}

bool CPropSheetMain::OnSysClose()
{
    // Only gives the answer; unlike OnOK it does not call EndDialog itself.
    return ConfirmExit(true);
}

void CPropSheetMain::OnOK()
{
    if (ConfirmExit(true))
        EndDialog(IdOk);
}

void CPropSheetMain::OnCancel()
{
    // Skips the exit question, but the project's close prompt can still keep the sheet open.
    if (ConfirmExit(false))
        EndDialog(IdCancel);
}

void CPropSheetMain::OnAutoSaveTimer()
{
    const KaVemoAppSettings* settings = m_project ? m_project->GetSettings() : nullptr;
    // Without settings Tick is not called, so the count stands still. With an interval of 5 the
    // first four ticks return here and the fifth saves.
    if (!settings || !m_autoSave.Tick(settings->autoSave, settings->autoSaveInterval))
        return;
    if (CKaVemoApp* app = GetKaVemoApp())
        app->AutoSaveProject();
}

kaplat::LParam CPropSheetMain::OnWindowMessage(std::uint32_t message, kaplat::WParam, kaplat::LParam lParam)
{
    // The message numbers come from calls at run time, so they are compared one by one and not in
    // a switch. The test for the instrument here is what lets OnLinkFault use it unchecked.
    if (m_instrument && message == m_instrument->GetLinkFaultMessage()) {
        OnLinkFault();
        return 0;
    }
    if (message == kWmInstrumentMessage) {
        // lParam carries a pointer to the sender's string, which must stay valid until this call
        // returns; null shows an empty message.
        const auto* text = reinterpret_cast<const std::wstring*>(lParam);
        CDlgTheodolitMessage::ShowMessage(text ? *text : std::wstring());
        return 1;
    }
    // Returning the message's own number lets the asking program recognise this window; an unknown
    // message gives 0.
    if (message == WmVemoOnlineIdent())
        return static_cast<kaplat::LParam>(WmVemoOnlineIdent());
    if (message == WmVemoOnlineSendPointFile()) {
        OnVemoOnlineSendPointFile();
        return 0;
    }
    return 0;
}

void CPropSheetMain::OnLinkFault()
{
    for (const KaLinkWatch::Fault& fault : m_instrument->HandleLinkFaults()) {
        const std::wstring text = KaLinkFaultText::Text(fault, m_instrument->GetComPort());
        // A return to Ok is shown to the user too, but does not replace the last failure, which
        // ShowIndicator uses as its tooltip.
        if (fault.state != KaLinkWatch::State::Ok)
            m_linkFaultText = text;
        CDlgTheodolitMessage::ShowMessage(text);
    }
    EnableByCapabilities(); // the port may have closed with the line
    ShowIndicator();
}

void CPropSheetMain::ShowIndicator()
{
    if (!m_laserIndicator || !m_instrument)
        return;
    // A closed port with link state Ok gets the no-port mark; a closed port with DeviceGone passes
    // on to the link picture and keeps the failure text.
    const KaLinkWatch::State link = m_instrument->GetLinkState();
    // A line that went away keeps its own mark; any other closed port shows that none is open.
    if (!m_instrument->IsOpen() && link != KaLinkWatch::State::DeviceGone) {
        m_laserIndicator->setPixmap(KaVemoNoPortBitmap());
        m_laserIndicator->setToolTip(QString::fromStdWString(KaVemoString(kStrNoPortOpen)));
        return;
    }
    m_laserIndicator->setPixmap(KaVemoIndicatorBitmap(m_instrument->IsLaserOn(), link));
    m_laserIndicator->setToolTip(link == KaLinkWatch::State::Ok ? QString() : QString::fromStdWString(m_linkFaultText));
}

void CPropSheetMain::OnVemoOnlineSendPointFile()
{
    std::vector<KaPointTextRow> rows;
    // The message brings no data of its own; the points are read from a file at an agreed path.
    // Without a project, a readable file or a usable row nothing changes.
    const std::string path = SendToLeicaPath();
    if (!m_project || !ReadPointTextFile(path, rows) || rows.empty())
        return;
    std::vector<KaPointLineProblem> refused;
    // Refused lines do not stop the others: of three rows with one refused, the warning names that
    // one and two points are added.
    const std::vector<KaPoint> points = MakeSendToLeicaPoints(rows, *m_project->GetPointList(), &refused);
    if (!refused.empty()) {
        std::vector<KaPointFileLine> lines;
        for (const KaPointLineProblem& line : refused)
            lines.push_back({string2wstring(path), line});
        kaplat::MessageBox::Show(wstring2string(KaVemoPointFileProblems(lines)), "",
                                 kaplat::MessageBox::Ok | kaplat::MessageBox::IconWarning);
    }
    // Each point goes both to the project's list and to the page, which is not left to find it by
    // itself.
    for (const KaPoint& point : points) {
        m_project->GetPointList()->Add(point);
        m_absteckung.AddPoint(point);
    }
    // A single point is plainly the one meant, so it becomes the target; with several the target
    // is left alone.
    if (points.size() == 1)
        m_absteckung.SetTarget(points.front());
}
