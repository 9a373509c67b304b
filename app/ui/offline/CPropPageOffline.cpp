/*
 * Loads a raw-data file of the instrument into a list of measurements and shows it. A click on the
 * read button runs OnReadData, which asks for a path and hands it to ReadFile; there the offline
 * reader works on m_measurements with the instrument's driver, and the list control is rebuilt
 * afterwards. The control shows m_measurements directly, so OnInitDialog ties the two together and
 * the destructor parts them. The options menu leads to clearing the list and to two modal dialogs.
 */
#include "app/ui/offline/CPropPageOffline.h"

#include "app/instrument/KaTheodolit.h"
#include "app/instrument/KaVemoMathOfflineReader.h"
#include "app/project/CVemoProject.h"
#include "app/ui/station/CDlgSelCoo.h"
#include "app/ui/instrument/CDlgVemoFake.h"
#include "app/ui/measure/CVemoMeasurementListCtrl.h"
#include "app/ui/offline/KaOfflineProblemText.h"
#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"
#include "platform/MessageBox.h"
#include "uikit/KaFileDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString OfflineText(std::uint32_t control)
{
    return QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageOffline, control)));
}

} // namespace

CPropPageOffline::CPropPageOffline()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageOffline, kCtrlCaption))))
{
    m_help.Remove();
}

CPropPageOffline::~CPropPageOffline()
{
    // The control is a child widget, deleted by the base class only after the page's members are
    // gone, so it has to let go of m_measurements here.
    if (m_list)
        m_list->SetMeasurementList(nullptr);
}

bool CPropPageOffline::OnInitDialog()
{
    auto* question = new QLabel(OfflineText(IdQuestion), this);
    question->setObjectName(QString::number(IdQuestion));
    m_file = new QRadioButton(OfflineText(IdFile), this);
    m_file->setObjectName(QString::number(IdFile));
    auto* instrument = new QRadioButton(OfflineText(IdInstrument), this);
    instrument->setObjectName(QString::number(IdInstrument));
    // Disabled, so the file stays the one source a user can choose and OnReadData finds m_file
    // checked.
    instrument->setEnabled(false);
    auto* read = new QPushButton(OfflineText(IdReadData), this);
    read->setObjectName(QString::number(IdReadData));
    m_list = new CVemoMeasurementListCtrl(this);
    m_list->setObjectName(QString::number(IdList));
    m_options = new QPushButton(OfflineText(IdOptions), this);
    m_options->setObjectName(QString::number(IdOptions));

    auto* source = new QHBoxLayout;
    source->addWidget(m_file);
    source->addWidget(instrument);
    source->addStretch();
    source->addWidget(read);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_options);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addLayout(source);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);

    m_file->setChecked(true);
    m_list->SetMeasurementList(&m_measurements);
    m_list->DoInitialUpdate();
    m_list->OptimizeColumn(-1);
    connect(read, &QPushButton::clicked, this, [this] { OnReadData(); });
    connect(m_options, &QPushButton::clicked, this, [this] { OnOptions(); });
    return ETSLayoutPropertyPage::OnInitDialog();
}

bool CPropPageOffline::OnSetActive()
{
    m_help.SetActive();
    return ETSLayoutPropertyPage::OnSetActive();
}

void CPropPageOffline::OnReadData()
{
    if (!m_file || !m_file->isChecked())
        return;
    KaFileDialog::Request request;
    const std::optional<std::wstring> path = KaFileDialog::Run(this, request);
    if (path)
        ReadFile(*path);
}

void CPropPageOffline::ReadFile(const std::wstring& path)
{
    // The reader needs the instrument's driver; without an instrument or a driver the method
    // returns with the list untouched and no message.
    CVemoDriver* driver = m_instrument ? m_instrument->GetDriver() : nullptr;
    if (!driver)
        return;
    KaVemoMathOfflineReader reader(m_measurements);
    // A file that cannot be read leaves the list as it was.
    const bool read = reader.LoadRawFile(path, *driver);
    if (m_list) {
        m_list->RebuildList(false);
        m_list->OptimizeColumn(-1);
    }
    std::wstring text;
    // A failed read gives the unreadable text, a successful one that leaves the list empty gives
    // the no-records text. With records in the list and no problems the text stays empty and no
    // box appears.
    if (!read || m_measurements.IsEmpty())
        text = StringPrintf(KaVemoString(read ? kStrOfflineNoRecords : kStrOfflineUnreadable).c_str(), path.c_str());
    // What the file holds that could not be read is said too.
    const std::wstring problems = read ? KaOfflineProblemText::Text(path, reader.GetProblems()) : std::wstring();
    // The blank line goes in only when a first message stands before the problems.
    if (!problems.empty())
        text += (text.empty() ? L"" : L"\n\n") + problems;
    if (!text.empty())
        kaplat::MessageBox::Show(wstring2string(text), "", kaplat::MessageBox::Ok | kaplat::MessageBox::IconWarning);
}

void CPropPageOffline::OnOptions()
{
    QMenu menu(this);
    menu.addAction(OfflineText(IdClearList), this, [this] { OnClearList(); });
    menu.addAction(OfflineText(IdSettings)); // nothing to set yet
    menu.addSeparator();
    menu.addAction(QString::fromStdWString(KaVemoString(kStrMenuManualMeasurement)), this,
                   [this] { OnManualMeasurement(); });
    menu.addAction(QString::fromStdWString(KaVemoString(kStrMenuSelectControlPoints)), this,
                   [this] { OnSelectControlPoints(); });
    // The call returns only when the menu has closed, so the menu can live on the stack. It
    // expects screen coordinates, hence the mapping of the button's lower left corner.
    menu.exec(m_options->mapToGlobal(m_options->rect().bottomLeft()));
}

void CPropPageOffline::OnClearList()
{
    m_measurements.Destroy();
}

void CPropPageOffline::OnManualMeasurement()
{
    if (!m_instrument)
        return;
    CDlgVemoFake dialog(this, m_instrument);
    dialog.DoModal();
}

void CPropPageOffline::OnSelectControlPoints()
{
    CDlgSelCoo dialog(this);
    // Without a project the dialog gets a null list.
    dialog.SetCoordList(GetProject() ? GetProject()->GetPointList() : nullptr);
    dialog.DoModal();
}

void CPropPageOffline::resizeEvent(QResizeEvent* event)
{
    ETSLayoutPropertyPage::resizeEvent(event);
    // Qt may send a resize before OnInitDialog has built the list.
    if (m_list)
        m_list->OptimizeColumn(-1);
}
