/*
 * Shows and changes the settings for the instrument driver, its port, the log file, the window and
 * the language. The handlers work on an instrument and a settings object that may both be null, so
 * they test for them before use. UpdateDriverInfo is the one place that decides which instrument
 * buttons are enabled; it runs at start, after a driver was chosen and when the instrument
 * announces a connect or disconnect. Check boxes are loaded from the settings at each activation
 * and written back by their click handlers.
 */
#include "app/ui/settings/CPropPageEinstellungen.h"

#include "app/instrument/CVemoDriver.h"
#include "app/instrument/KaTheodolit.h"
#include "app/project/KaVemoAppSettings.h"
#include "app/ui/instrument/CDlgSerialSetup.h"
#include "app/ui/instrument/CDlgVemoTest.h"
#include "app/ui/instrument/KaPortAccess.h"
#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"
#include "langres/KaLanguageModule.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/SerialPort.h"
#include "uikit/KaFileDialog.h"
#include "uikit/KaMainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char* kKasoplanumSettingsKey = "Software\\Dravenko\\KASOPLANUM 10 V9";

QString EinstellungenText(std::uint32_t control)
{
    return QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageSettings, control)));
}

void ShowMessage(const std::wstring& text, unsigned type)
{
    kaplat::MessageBox::Show(wstring2string(text), "", type);
}

} // namespace

CPropPageEinstellungen::CPropPageEinstellungen()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageSettings, kCtrlCaption))))
{
    m_help.Remove();
}

CPropPageEinstellungen::~CPropPageEinstellungen()
{
    // Ends the subscription made in OnInitDialog, so the instrument does not notify a page that is
    // gone.
    RemoveFromNotifyParent();
}

bool CPropPageEinstellungen::OnInitDialog()
{
    // One number serves twice, as the key of the control's text and as its object name, so a
    // control can be found again by its id.
    auto button = [this](int id) {
        auto* b = new QPushButton(EinstellungenText(static_cast<std::uint32_t>(id)), this);
        b->setObjectName(QString::number(id));
        return b;
    };
    auto check = [this](int id) {
        auto* c = new QCheckBox(EinstellungenText(static_cast<std::uint32_t>(id)), this);
        c->setObjectName(QString::number(id));
        return c;
    };
    auto* driver = button(IdDriver);
    m_port = button(IdPort);
    m_configure = button(IdConfigure);
    m_test = button(IdTest);
    m_reset = button(IdReset);
    m_driverInfoEdit = new QPlainTextEdit(this);
    // Limits the read-only field to about four lines of text: with a line spacing of 15 pixels it
    // grows to 60 at most.
    m_driverInfoEdit->setMaximumHeight(4 * QFontMetrics(font()).lineSpacing());
    m_driverInfoEdit->setObjectName(QString::number(IdDriverInfo));
    m_driverInfoEdit->setReadOnly(true);
    m_autoLoad = check(IdAutoLoad);
    m_alwaysOnTop = check(IdAlwaysOnTop);
    m_writeLog = check(IdWriteLog);
    m_logNameEdit = new QLineEdit(this);
    m_logNameEdit->setObjectName(QString::number(IdLogName));
    m_logNameEdit->setReadOnly(true);
    m_chooseLog = button(IdChooseLog);
    m_languages = std::make_unique<KaLanguageChoice>(GetLanguageModuleName());
    m_language = new QComboBox(this);
    m_language->setObjectName(QString::number(IdLanguage));
    // The entries are added in the order of Languages(), because Chosen() and Choose() work with
    // the same index as the combo box.
    for (const KaLanguageChoice::Language& language : m_languages->Languages())
        m_language->addItem(QString::fromStdWString(language.name));
    m_language->setCurrentIndex(m_languages->Chosen());
    auto* languageNote = new QLabel(QString::fromStdWString(KaVemoString(kStrLanguageAtNextStart)), this);
    languageNote->setObjectName(QString::number(kCtrlSettingsLanguageNote));

    // Margins of the group boxes: half the height of "E" plus 1, from 8 to 35 pixels.
    const int margin = std::clamp(QFontMetrics(font()).boundingRect(QLatin1Char('E')).height() / 2 + 1, 8, 35);
    auto* instrument = new QGroupBox(EinstellungenText(1136), this);
    auto* buttons = new QHBoxLayout;
    // The driver button is a local variable, unlike the other four, because it stays enabled:
    // without a valid driver it is the way to get one.
    for (QPushButton* b : {driver, m_port, m_configure, m_test, m_reset})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* instrumentLayout = new QVBoxLayout(instrument);
    instrumentLayout->setContentsMargins(margin, margin, margin, margin);
    instrumentLayout->addLayout(buttons);
    instrumentLayout->addWidget(new QLabel(EinstellungenText(1125), instrument));
    instrumentLayout->addWidget(m_driverInfoEdit);
    auto* other = new QGroupBox(EinstellungenText(1189), this);
    auto* otherLayout = new QGridLayout(other);
    otherLayout->setContentsMargins(margin, margin, margin, margin);
    otherLayout->addWidget(m_autoLoad, 0, 0, 1, 3);
    otherLayout->addWidget(m_alwaysOnTop, 1, 0, 1, 3);
    otherLayout->addWidget(m_writeLog, 2, 0);
    otherLayout->addWidget(m_logNameEdit, 2, 1);
    otherLayout->addWidget(m_chooseLog, 2, 2);
    auto* language = new QHBoxLayout;
    language->addWidget(new QLabel(QString::fromStdWString(KaVemoString(kStrLanguageLabel)), other));
    language->addWidget(m_language);
    language->addWidget(languageNote);
    language->addStretch();
    otherLayout->addLayout(language, 3, 0, 1, 3);
    // The middle column takes the spare width, so the log file name grows with the page while the
    // check box and the button beside it keep their size.
    otherLayout->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instrument);
    layout->addWidget(other);
    layout->addStretch();

    connect(driver, &QPushButton::clicked, this, [this] { OnChooseDriver(); });
    connect(m_port, &QPushButton::clicked, this, [this] { OnPortSetup(); });
    connect(m_configure, &QPushButton::clicked, this, [this] { OnConfigureDriver(); });
    connect(m_test, &QPushButton::clicked, this, [this] { OnTest(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { OnResetInstrument(); });
    connect(m_autoLoad, &QCheckBox::clicked, this, [this] { OnAutoLoad(); });
    connect(m_alwaysOnTop, &QCheckBox::clicked, this, [this] { OnAlwaysOnTop(); });
    connect(m_writeLog, &QCheckBox::clicked, this, [this] { OnWriteLogfile(); });
    connect(m_chooseLog, &QPushButton::clicked, this, [this] { OnChooseLogfile(); });
    // activated is emitted for a choice by the user, not for setCurrentIndex, so filling or
    // resetting the box does not store a language.
    connect(m_language, &QComboBox::activated, this, [this](int index) { OnLanguage(index); });

    // Subscribes here only if the instrument was handed over before the page was initialised.
    if (m_instrument)
        SetNotifyParent(m_instrument);
    // Needs the buttons and the info field created above; without them it would stop before
    // touching any control.
    UpdateDriverInfo();
    m_logName = m_settings ? m_settings->logFileName : std::wstring();
    EnableLogControls(m_settings && m_settings->writeLogFile);
    return ETSLayoutPropertyPage::OnInitDialog();
}

bool CPropPageEinstellungen::OnSetActive()
{
    m_help.SetActive();
    // Reads the settings anew at each activation, as they can change while another page is in
    // front. setChecked does not emit clicked, so none of the handlers runs.
    if (m_settings) {
        m_autoLoad->setChecked(m_settings->autoLoadProject);
        m_alwaysOnTop->setChecked(m_settings->alwaysOnTop);
        m_writeLog->setChecked(m_settings->writeLogFile);
    }
    return true;
}

bool CPropPageEinstellungen::OnKillActive()
{
    // Takes the contents of the controls over into the members through DoDataExchange before the
    // page is left.
    UpdateData(true);
    return ETSLayoutPropertyPage::OnKillActive();
}

void CPropPageEinstellungen::DoDataExchange(KaDataExchange& dx)
{
    DDX_Text(dx, m_logNameEdit, m_logName);
}

void CPropPageEinstellungen::Notify(KaNotifyEvent* event)
{
    // Other events of the instrument change nothing that is shown here, so they are passed over.
    if (event->type == KaTheodolit::NotifyConnected || event->type == KaTheodolit::NotifyDisconnected)
        UpdateDriverInfo();
}

void CPropPageEinstellungen::UpdateDriverInfo()
{
    CVemoDriver* driver = m_instrument ? m_instrument->GetDriver() : nullptr;
    // A driver without a banner leaves the info empty, even though its path is known; otherwise
    // the path stands on the first line and the banner below it.
    const std::optional<std::string> banner = driver ? driver->GetBanner() : std::nullopt;
    m_driverInfo = banner ? driver->GetPath() + L"\r\n" + string2wstring(*banner) : std::wstring();
    const bool valid = driver && driver->IsValid();
    // valid is tested first, which also proves that m_instrument is not null before it is asked
    // for its port.
    const bool open = valid && m_instrument->IsOpen();
    // m_port stands for all controls of the page: before OnInitDialog only m_driverInfo is brought
    // up to date.
    if (!m_port)
        return;
    QString info = QString::fromStdWString(m_driverInfo);
    // The member keeps its CR LF line ends; the edit field gets a copy with plain line feeds.
    m_driverInfoEdit->setPlainText(info.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Port setup and configuration need a valid driver only, as they are the way to a connection.
    // Reset and test talk to the instrument and need an open port as well.
    m_port->setEnabled(valid);
    m_configure->setEnabled(valid);
    m_reset->setEnabled(open);
    m_test->setEnabled(open);
    UpdateData(false);
}

std::wstring CPropPageEinstellungen::ReadKaVemoPath(std::size_t size)
{
    std::wstring path = string2wstring(kaplat::Registry::GetText(kKasoplanumSettingsKey, "KaVemoPath").value_or(""));
    // size counts like a text buffer with its closing zero, so size 5 keeps four characters. Size
    // 0 leaves the path uncut, and a missing registry value gives an empty path.
    if (size > 0 && path.size() > size - 1)
        path.resize(size - 1);
    return path;
}

void CPropPageEinstellungen::OnChooseDriver()
{
    if (!m_instrument)
        return;
    KaFileDialog::Request request;
    request.filter = KaVemoString(kStrDriverFilter);
    request.defaultExtension = L"VDX";
    request.initialPath = ReadKaVemoPath();
    const std::optional<std::wstring> path = KaFileDialog::Run(this, request);
    if (!path)
        return;
    // The path is stored only after the driver has loaded, so a file that fails does not become
    // the driver in the settings. It is saved at once, whereas the check boxes only change the
    // settings object.
    if (m_instrument->LoadDriver(*path)) {
        if (m_settings) {
            m_settings->driverPath = *path;
            m_settings->Save();
        }
    } else {
        ShowMessage(KaVemoString(kStrDriverNotLoaded), kaplat::MessageBox::Ok | kaplat::MessageBox::IconError);
    }
    // Runs after success and failure alike, so that text and buttons match the driver the
    // instrument has now.
    UpdateDriverInfo();
}

void CPropPageEinstellungen::OnPortSetup()
{
    if (!m_instrument)
        return;
    // Name, open state and line settings are noted before the disconnect, since they are needed to
    // go back if the new port fails.
    const std::wstring previous = m_instrument->GetPortName();
    const bool wasOpen = m_instrument->IsOpen();
    // Copies just the serial settings out of the instrument, so later changes to it do not touch
    // this copy.
    const SerialConfig previousConfig = static_cast<const SerialConfig&>(*m_instrument);
    std::wstring name = previous;
    SerialConfig config = previousConfig;
    // The port is closed while the dialog is shown. Cancelling leaves name and config as they
    // were, so the code below simply connects to the previous port again.
    m_instrument->Disconnect();
    CDlgSerialSetup dialog(this, m_instrument, name, config);
    if (dialog.DoModal() == CDlgSerialSetup::IdOk) {
        name = dialog.GetPortName();
        config.SetDCB(dialog.GetConfig().GetDCB());
    }
    // Connect returns 0 on success. The line settings are applied afterwards, to the port that is
    // now open.
    if (m_instrument->Connect(name) == 0) {
        m_instrument->ApplySerialConfig(config.GetDCB());
        return;
    }
    // The error is fetched before the attempt to reopen the old port, so the message tells of the
    // port that was asked for.
    std::wstring text = KaPortAccess::NotOpenedMessage(m_instrument->GetOpenError(), name);
    // The port that worked before is opened again when another one was asked for; either way the user hears
    // which port is open now.
    if (wasOpen) {
        const std::wstring previousPath = string2wstring(kaplat::SerialPort::DevicePath(wstring2string(previous)));
        // If COM3 fails after COM1 was open, COM1 is connected again. If the failed port is the
        // previous one itself, it is not tried a second time and the text says that it is closed
        // now.
        const bool reopened = name != previous && m_instrument->Connect(previous) == 0;
        if (reopened)
            m_instrument->ApplySerialConfig(previousConfig.GetDCB());
        text += L"\n\n" + StringPrintf(KaVemoString(reopened ? kStrPortKeptOpen : kStrPortNowClosed).c_str(),
                                        previousPath.c_str());
    }
    ShowMessage(text, kaplat::MessageBox::Ok | kaplat::MessageBox::IconError);
}

void CPropPageEinstellungen::OnConfigureDriver()
{
    if (!m_instrument || !m_instrument->GetDriver())
        return;
    // The name is kept because the driver is configured with the port closed and the same port is
    // connected again afterwards.
    const std::wstring name = m_instrument->GetPortName();
    m_instrument->Disconnect();
    m_instrument->GetDriver()->Configure();
    m_instrument->Connect(name); // a failure shows when the port is used
}

void CPropPageEinstellungen::OnTest()
{
    if (!m_instrument)
        return;
    CDlgVemoTest dialog(nullptr, m_instrument);
    dialog.DoModal();
}

void CPropPageEinstellungen::OnResetInstrument()
{
    // A result other than 0 means failure; without an instrument nothing is done and nothing is
    // said.
    if (m_instrument && m_instrument->InitInstrument() != 0)
        ShowMessage(KaVemoString(kStrInitFailed), kaplat::MessageBox::Ok);
}

void CPropPageEinstellungen::OnAutoLoad()
{
    if (m_settings)
        m_settings->autoLoadProject = m_autoLoad->isChecked();
}

void CPropPageEinstellungen::OnAlwaysOnTop()
{
    const bool on = m_alwaysOnTop->isChecked();
    if (m_settings)
        m_settings->alwaysOnTop = on;
    // window() returns the page itself when it has no parent window; the flag is then not applied,
    // as there is no main window around it.
    if (QWidget* main = window(); main && main != this)
        KaMainWindow::SetStaysOnTop(main, on);
}

void CPropPageEinstellungen::OnWriteLogfile()
{
    const bool on = m_writeLog->isChecked();
    if (m_settings)
        m_settings->writeLogFile = on;
    // The controls follow the check box even without a settings object.
    EnableLogControls(on);
    // A log needs a file, so switching it on without a stored name asks for one immediately.
    if (on && m_settings && m_settings->logFileName.empty())
        OnChooseLogfile();
}

void CPropPageEinstellungen::OnChooseLogfile()
{
    KaFileDialog::Request request;
    request.save = true;
    request.filter = KaVemoString(kStrLogFilter);
    request.defaultExtension = L"CSV";
    request.initialPath = m_settings ? m_settings->logFileName : std::wstring();
    const std::optional<std::wstring> path = KaFileDialog::Run(this, request);
    if (!path)
        return;
    // Member and settings change together, and only after a file was chosen; UpdateData then
    // brings the new name into the read-only field.
    m_logName = *path;
    if (m_settings)
        m_settings->logFileName = *path;
    UpdateData(false);
}

void CPropPageEinstellungen::EnableLogControls(bool on)
{
    m_logNameEdit->setEnabled(on);
    m_chooseLog->setEnabled(on);
}

void CPropPageEinstellungen::OnLanguage(int index)
{
    // When the choice cannot be stored, the box goes back to the language still in force, so it
    // does not show one that the next start would not use.
    if (m_languages->Choose(index))
        return;
    ShowMessage(KaVemoString(kStrLanguageNotSaved), kaplat::MessageBox::Ok | kaplat::MessageBox::IconWarning);
    m_language->setCurrentIndex(m_languages->Chosen());
}
