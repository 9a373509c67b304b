/*
 * Runs a test dialog that takes over an instrument's output while it is open. OnInitDialog builds
 * the controls, registers a message window as the measurement receiver and hooks KaTerminalFeed
 * into the byte and sent-text links. From then on the raw traffic goes to the terminal, and
 * decoded measurements come through OnDataPacket into m_measurements, the list behind the list
 * control. The command buttons wait for no result here; what they cause comes back by those two
 * paths. Release undoes the takeover and needs a living instrument.
 */
#include "app/ui/instrument/CDlgVemoTest.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/instrument/CTerminalRichEdit.h"
#include "app/ui/measure/CVemoMeasurementListCtrl.h"
#include "app/ui/instrument/KaTerminalFeed.h"
#include "app/ui/text/KaVemoProblemText.h"
#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaPath.h"
#include "core/util/KaTextCodec.h"
#include "core/util/KasoBeep.h"
#include "drivers/common/VemoApi.h"
#include "platform/MessageBox.h"
#include "platform/AsideFile.h"
#include "uikit/KaFileDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kTestLineLength = 26;

QString VemoTestText(std::uint32_t control)
{
    return QString::fromStdWString(KaVemoString(DialogTextId(kDlgVemoTest, control)));
}

} // namespace

CDlgVemoTest::CDlgVemoTest(QWidget* parent, KaTheodolit* instrument) : ETSLayoutDialog(parent), m_instrument(instrument)
{
    setWindowTitle(VemoTestText(kCtrlCaption));
}

// The list control is a child widget, which Qt deletes in the base destructor, when m_measurements
// is already gone. It is detached here so that it cannot reach a destroyed list. m_list is null if
// OnInitDialog never ran.
CDlgVemoTest::~CDlgVemoTest()
{
    Release();
    if (m_list)
        m_list->SetMeasurementList(nullptr);
}

bool CDlgVemoTest::OnInitDialog()
{
    auto button = [this](int id) {
        auto* b = new QPushButton(VemoTestText(static_cast<std::uint32_t>(id)), this);
        b->setObjectName(QString::number(id));
        // Push buttons in a QDialog are auto-default, so without this Enter could trigger one of
        // the commands.
        b->setAutoDefault(false);
        return b;
    };
    m_list = new CVemoMeasurementListCtrl(this);
    m_list->setObjectName(QString::number(IdList));
    m_terminal = new CTerminalRichEdit(this);
    m_terminal->setObjectName(QString::number(IdTerminal));
    QPushButton* rec = button(IdRec);
    QPushButton* dist = button(IdDist);
    QPushButton* all = button(IdAll);
    QPushButton* save = button(IdSave);
    QPushButton* clear = button(IdClear);
    QPushButton* reset = button(IdReset);
    QPushButton* close = button(IdClose);
    m_laser = new QCheckBox(VemoTestText(IdLaser), this);
    m_laser->setObjectName(QString::number(IdLaser));

    auto* commands = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{rec, dist, all, m_laser, reset})
        commands->addWidget(w);
    commands->addStretch();
    commands->addWidget(save);
    commands->addWidget(clear);
    commands->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(VemoTestText(IdList), this));
    layout->addWidget(m_list, 1);
    layout->addWidget(new QLabel(VemoTestText(IdTerminal), this));
    layout->addWidget(m_terminal, 2);
    layout->addLayout(commands);
    resize(640, 520);

    connect(rec, &QPushButton::clicked, this, [this] { OnRec(); });
    connect(dist, &QPushButton::clicked, this, [this] { OnDist(); });
    connect(all, &QPushButton::clicked, this,
            [this] { OnAll(QApplication::keyboardModifiers().testFlag(Qt::ControlModifier)); });
    // setChecked does not emit clicked, so setting the box to the laser's present state further
    // down sends no command.
    connect(m_laser, &QCheckBox::clicked, this, [this] { OnLaser(); });
    connect(reset, &QPushButton::clicked, this, [this] { OnReset(); });
    connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(close, &QPushButton::clicked, this, [this] { OnOK(); });

    m_list->SetMeasurementList(&m_measurements);
    m_list->DoInitialUpdate();
    m_list->OptimizeColumn(-1);

    // Zeroed first: without an instrument the capabilities stay 0 and the three measuring buttons
    // and the laser box are disabled. Reset does not depend on them.
    DeviceInfo info{};
    if (m_instrument)
        m_instrument->GetDeviceInfo(info);
    all->setEnabled(info.capabilities & vemo::kCapMeasureAll);
    rec->setEnabled(info.capabilities & vemo::kCapMeasureAngles);
    dist->setEnabled(info.capabilities & vemo::kCapMeasureDistance);
    m_laser->setEnabled(info.capabilities & vemo::kCapLaser);
    m_laser->setChecked(m_instrument && m_instrument->IsLaserOn());

    if (m_instrument) {
        m_window = kaplat::Windows::Create([this](std::uint32_t message, kaplat::WParam, kaplat::LParam) {
            if (m_instrument && message == m_instrument->GetDataPacketMessage())
                OnDataPacket();
            return kaplat::LParam(0);
        });
        // The former receiver is kept so that Release can put it back.
        m_previousReceiver = m_instrument->SetReceiver(m_window);
        m_receiving = true;
        // The feed gets its terminal before the links are set, so that the first byte already has
        // somewhere to go.
        KaTerminalFeed::Instance().SetTarget(m_terminal);
        m_instrument->SetByteLink(KaTerminalFeed::Instance().GetLink());
        m_instrument->SetSentLink(KaTerminalFeed::Instance().GetSentLink());
    }
    return ETSLayoutDialog::OnInitDialog();
}

// OK, Cancel and the window's close box all end here, so the instrument is handed back at closing
// and not only when the dialog object is destroyed.
void CDlgVemoTest::done(int result)
{
    Release();
    ETSLayoutDialog::done(result);
}

// Runs from done and again from the destructor; m_receiving turns the second call into a no-op. It
// is set only when there is an instrument, so no null check is needed. The links are cut before
// the feed loses its terminal, and the former receiver is put back before the window is destroyed,
// so that the instrument does not keep the handle of a dead window.
void CDlgVemoTest::Release()
{
    if (!m_receiving)
        return;
    m_receiving = false;
    m_instrument->SetByteLink(Link());
    m_instrument->SetSentLink(Link());
    KaTerminalFeed::Instance().SetTarget(nullptr);
    m_instrument->SetReceiver(m_previousReceiver);
    kaplat::Windows::Destroy(m_window);
    m_window = nullptr;
}

// One message may stand for several queued measurements, so the queue is drained until it returns
// null. A popped measurement belongs to this method: one without flags is deleted, the others are
// passed to m_measurements. The beep sounds once per message, not per measurement.
void CDlgVemoTest::OnDataPacket()
{
    while (KaTheodolitMeasurement* measurement = m_instrument->PopMeasurement()) {
        const std::uint32_t flags = measurement->Record().flags;
        if (flags == 0) {
            delete measurement;
            continue;
        }
        // The acknowledgement the communication thread sent for it reaches the terminal as sent.
        m_measurements.Add(measurement);
    }
    KasoBeep(1000, 50);
}

void CDlgVemoTest::OnAll(bool withCtrl)
{
    if (withCtrl) {
        std::string line;
        for (int c = 1; c <= 255; ++c) {
            line += static_cast<char>(c);
            // The 255 characters make nine full lines of 26 (234 characters) and a last one of 21,
            // which the test for 255 writes out.
            if (line.size() == kTestLineLength || c == 255) {
                m_terminal->AppendWithControlChars(KaAnsiToWide(line), KaTerminalFormatter::Kind::Sent);
                m_terminal->NewLine();
                line.clear();
            }
        }
        return;
    }
    if (m_instrument)
        m_instrument->TriggerMeasurement(KaTheodolit::MeasureAll);
}

void CDlgVemoTest::OnDist()
{
    if (m_instrument)
        m_instrument->TriggerMeasurement(KaTheodolit::MeasureDistance);
}

void CDlgVemoTest::OnRec()
{
    if (m_instrument)
        m_instrument->TriggerMeasurement(KaTheodolit::MeasureAngles);
}

void CDlgVemoTest::OnLaser()
{
    const bool on = m_laser->isChecked();
    if (m_instrument)
        m_instrument->SetLaser(on);
}

void CDlgVemoTest::OnReset()
{
    if (m_instrument)
        m_instrument->InitInstrument();
}

void CDlgVemoTest::OnClear()
{
    m_terminal->Clear();
    m_measurements.Destroy();
}

void CDlgVemoTest::OnSave()
{
    KaFileDialog::Request request;
    request.save = true;
    request.defaultExtension = L"txt";
    request.initialPath = L"KaVemo Logfile.txt";
    const std::optional<std::wstring> path = KaFileDialog::Run(this, request);
    std::string problem;
    // A cancelled file dialog gives no path and ends silently, as a successful save does; only a
    // failed write goes on to the message.
    if (!path || SaveTo(*path, &problem))
        return;
    const std::wstring text =
        StringPrintf(KaVemoString(kStrTerminalNotSaved).c_str(), path->c_str(), string2wstring(problem).c_str());
    kaplat::MessageBox::Show(wstring2string(text), "", kaplat::MessageBox::Ok | kaplat::MessageBox::IconWarning);
}

// The text is written as UTF-8. Commit is tried only after Write has succeeded, and the reason is
// built from the step and error number that the file object keeps.
bool CDlgVemoTest::SaveTo(const std::wstring& path, std::string* problem) const
{
    const std::string text = m_terminal->toPlainText().toStdString();
    kaplat::AsideFile file(KaToNativePath(path));
    if (file.Write(text.data(), text.size()) && file.Commit())
        return true;
    if (problem)
        *problem = wstring2string(KaVemoWriteFailure(static_cast<int>(file.FailedStep()), file.ErrorNumber()));
    return false;
}
