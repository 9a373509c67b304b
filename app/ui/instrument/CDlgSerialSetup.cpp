/*
 * Lets the user choose the instrument's port and line settings. OnInitDialog builds the lists and
 * fills them from the copied configuration by way of KaSerialSetup's texts; OnOK takes the same
 * path backwards into m_portName and m_config. The instrument is asked only for the name of its
 * port; nothing is opened or changed on it here, and after a cancel the copies still hold what the
 * constructor was given.
 */
#include "app/ui/instrument/CDlgSerialSetup.h"

#include "app/instrument/KaTheodolit.h"
#include "app/instrument/SerialEnumerator.h"
#include "app/ui/instrument/KaSerialSetup.h"
#include "app/ui/text/KaVemoStrings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString SerialSetupText(std::uint32_t control)
{
    return QString::fromStdWString(KaVemoString(DialogTextId(kDlgSerialSetup, control)));
}

// Each entry shows the label and carries the name as its data, so the selection is found and read
// back by name, whatever the label says.
void Fill(QComboBox* combo, const std::vector<KaSerialSetup::Choice>& choices, const std::wstring& selected)
{
    for (const KaSerialSetup::Choice& choice : choices)
        combo->addItem(QString::fromStdWString(choice.label), QString::fromStdWString(choice.name));
    // An empty name, or one that is not in the list, gives index -1: nothing is selected.
    combo->setCurrentIndex(selected.empty() ? -1 : combo->findData(QString::fromStdWString(selected)));
}

void Fill(QComboBox* combo, const std::vector<std::wstring>& entries, const std::wstring& selected)
{
    // Plain entries serve as both label and name, which lets Selected() treat all fixed lists
    // alike.
    std::vector<KaSerialSetup::Choice> choices;
    for (const std::wstring& entry : entries)
        choices.push_back({entry, entry});
    Fill(combo, choices, selected);
}

// The name of the selected entry; for the port also a typed one.
std::wstring Selected(const QComboBox* combo)
{
    if (combo->isEditable())
        return combo->currentText().toStdWString();
    // Without a selection the result is an empty text, which OnOK passes on to Apply as it is.
    return combo->currentIndex() >= 0 ? combo->currentData().toString().toStdWString() : std::wstring();
}

} // namespace

CDlgSerialSetup::CDlgSerialSetup(QWidget* parent, KaTheodolit* instrument, const std::wstring& portName,
                                 const SerialConfig& config)
    : ETSLayoutDialog(parent), m_config(config), m_portName(portName), m_instrument(instrument)
{
    setWindowTitle(SerialSetupText(kCtrlCaption));
}

CDlgSerialSetup::~CDlgSerialSetup() = default;

QComboBox* CDlgSerialSetup::AddList(int id, bool editable)
{
    auto* combo = new QComboBox(this);
    // The control id doubles as the object name, so a list can be found by its number.
    combo->setObjectName(QString::number(id));
    combo->setEditable(editable);
    combo->setMinimumWidth(140);
    return combo;
}

// Creates the controls in code, then fills them; the base class comes last, when all of them
// exist.
bool CDlgSerialSetup::OnInitDialog()
{
    m_port = AddList(IdPort, true);
    m_baudRate = AddList(IdBaudRate, false);
    m_dataBits = AddList(IdDataBits, false);
    m_parity = AddList(IdParity, false);
    m_stopBits = AddList(IdStopBits, false);
    m_handshake = AddList(IdHandshake, false);
    auto* form = new QFormLayout;
    // The ids serve twice, as object names of the lists and as control numbers of their label
    // texts. The order here is the order of the rows.
    for (auto [combo, id] : {std::pair{m_port, IdPort}, {m_baudRate, IdBaudRate}, {m_dataBits, IdDataBits},
                             {m_parity, IdParity}, {m_stopBits, IdStopBits}, {m_handshake, IdHandshake}}) {
        auto* label = new QLabel(SerialSetupText(static_cast<std::uint32_t>(id)), this);
        label->setBuddy(combo);
        form->addRow(label, combo);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
    // Routed through lambdas to the virtual handlers, so OK reaches the override below, which
    // reads the lists before the dialog ends.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    const SerialEnumerator ports;
    // The port the instrument reports takes precedence over the name given to the constructor.
    const std::wstring openPort = m_instrument ? m_instrument->GetPortName() : m_portName;
    const std::vector<std::wstring> entries = KaSerialSetup::PortEntries(ports.GetPorts(), openPort);
    // These entries carry no data: the port list is editable, and Selected() reads such a list by
    // its text.
    for (const std::wstring& entry : entries)
        m_port->addItem(QString::fromStdWString(entry));
    m_port->setCurrentIndex(KaSerialSetup::SelectedPort(entries, openPort));

    const KaSerialSetup::Texts texts = KaSerialSetup::Show(m_config);
    Fill(m_baudRate, KaSerialSetup::BaudRates(), texts.baudRate);
    Fill(m_dataBits, KaSerialSetup::DataBits(), texts.dataBits);
    Fill(m_stopBits, KaSerialSetup::StopBits(), texts.stopBits);
    Fill(m_parity, KaSerialSetup::ParityChoices(), texts.parity);
    Fill(m_handshake, KaSerialSetup::HandshakeChoices(), texts.handshake);
    // Wide enough for the whole title beside the title bar's icon and buttons, in a bold title font.
    QFont titleFont = font();
    titleFont.setBold(true);
    constexpr int kTitleBarExtras = 140;
    // A title 400 pixels wide asks for 400 * 5 / 4 + 140 = 640 pixels; a larger minimum already
    // set is kept.
    setMinimumWidth(std::max(minimumWidth(), QFontMetrics(titleFont).horizontalAdvance(windowTitle()) * 5 / 4
                                                 + kTitleBarExtras));
    return ETSLayoutDialog::OnInitDialog();
}

void CDlgSerialSetup::OnOK()
{
    // The text may be picked or typed, so PortPath turns it into the device path that GetPortName
    // promises.
    m_portName = KaSerialSetup::PortPath(Selected(m_port));
    KaSerialSetup::Texts texts;
    texts.baudRate = Selected(m_baudRate);
    texts.dataBits = Selected(m_dataBits);
    texts.parity = Selected(m_parity);
    texts.stopBits = Selected(m_stopBits);
    texts.handshake = Selected(m_handshake);
    KaSerialSetup::Apply(texts, m_config);
    // Called last, so that port and configuration are already updated when the dialog ends and the
    // caller fetches them.
    ETSLayoutDialog::OnOK();
}
