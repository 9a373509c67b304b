/*
 * Lets the user open, create and save projects, and edits the options for periodic saving and for
 * loading at start. Project actions go to the application object; afterwards UpdateProjectCombo
 * reads back the current file and project, so the page shows what the application really holds.
 * Options have no apply step: each change goes straight into the settings object, and without one
 * the page still works but stores nothing. The interval lives in m_interval, the edit and the
 * settings, and every path that changes it passes through ValidInterval.
 */
#include "app/ui/settings/CPropPageProjekt.h"

#include "app/project/KaVemoAppSettings.h"
#include "app/ui/sheet/CKaVemoApp.h"
#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaNumberText.h"
#include "uikit/CGroupCheck.h"
#include "uikit/CHistoryCombo.h"
#include "uikit/KaFileDialog.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString ProjektText(std::uint32_t control)
{
    return QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageProject, control)));
}

// The interval the settings take: at least one minute.
int ValidInterval(int minutes)
{
    // For example 0 and -5 both become 1, while 15 stays 15.
    return std::max(minutes, 1);
}

// Open and save share the filter and the extension; an empty result makes the callers leave the
// project as it is.
std::optional<std::wstring> AskProjectFile(QWidget* parent, bool save)
{
    KaFileDialog::Request request;
    request.save = save;
    request.filter = KaVemoString(kStrProjectFilter);
    request.defaultExtension = L"VPX";
    // The project's save asks itself for each file of the set that it would replace.
    request.confirmReplace = false;
    return KaFileDialog::Run(parent, request);
}

} // namespace

CPropPageProjekt::CPropPageProjekt()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageProject, kCtrlCaption))))
{
    m_help.Remove();
}

CPropPageProjekt::~CPropPageProjekt() = default;

bool CPropPageProjekt::OnInitDialog()
{
    auto button = [this](int id) {
        auto* b = new QPushButton(ProjektText(static_cast<std::uint32_t>(id)), this);
        b->setObjectName(QString::number(id));
        return b;
    };
    auto count = [this](int id) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QString::number(id));
        c->setReadOnly(true);
        c->setFrame(false);
        c->setMaximumWidth(80);
        return c;
    };
    m_history = new CHistoryCombo(0, this);
    m_history->setObjectName(QString::number(IdHistory));
    m_history->setMinimumContentsLength(40);
    QPushButton* open = button(IdOpenProject);
    QPushButton* create = button(IdNewProject);
    QPushButton* save = button(IdSaveProject);
    QPushButton* saveAs = button(IdSaveProjectAs);

    auto* group = new QGroupBox(QStringLiteral(" "), this);
    group->setObjectName(QString::number(IdAutoSaveGroup));
    // The check box is a child of the page, not of the group. Qt disables children together with
    // their parent, so the box stays usable even while the group is disabled.
    m_autoSave = new CGroupCheck(this);
    m_autoSave->setText(ProjektText(IdAutoSave));
    m_autoSave->setObjectName(QString::number(IdAutoSave));
    m_intervalEdit = new QLineEdit(group);
    m_intervalEdit->setObjectName(QString::number(IdInterval));
    m_intervalEdit->setMaximumWidth(90);
    // Both arrows belong to one control id and are told apart by a suffix in the object name:
    // "1204+" and "1204-".
    auto* up = new QToolButton(group);
    up->setObjectName(QString::number(IdIntervalSpin) + "+");
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(group);
    down->setObjectName(QString::number(IdIntervalSpin) + "-");
    down->setArrowType(Qt::DownArrow);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(new QLabel(ProjektText(1170), group));
    groupLayout->addWidget(m_intervalEdit);
    groupLayout->addWidget(up);
    groupLayout->addWidget(down);
    groupLayout->addStretch();

    auto* info = new QGroupBox(ProjektText(kCtrlProjectInfoGroup), this);
    m_stationCount = count(IdStationCount);
    m_pointCount = count(IdPointCount);
    m_planeCount = count(IdPlaneCount);
    auto* infoLayout = new QGridLayout(info);
    infoLayout->addWidget(new QLabel(ProjektText(1248), info), 0, 0);
    infoLayout->addWidget(m_stationCount, 0, 1);
    infoLayout->addWidget(new QLabel(ProjektText(1250), info), 1, 0);
    infoLayout->addWidget(m_pointCount, 1, 1);
    infoLayout->addWidget(new QLabel(ProjektText(1252), info), 2, 0);
    infoLayout->addWidget(m_planeCount, 2, 1);
    infoLayout->setColumnStretch(2, 1);

    m_autoLoad = new QCheckBox(ProjektText(IdAutoLoad), this);
    m_autoLoad->setObjectName(QString::number(IdAutoLoad));

    auto* file = new QHBoxLayout;
    file->addWidget(m_history, 1);
    file->addWidget(open);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {create, save, saveAs})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ProjektText(1133), this));
    layout->addLayout(file);
    layout->addLayout(buttons);
    layout->addWidget(m_autoSave);
    layout->addWidget(group);
    layout->addWidget(info);
    layout->addWidget(m_autoLoad);
    layout->addStretch();

    // OnOpenProject itself refreshes only the history and the project, so the counts are brought
    // up to date here.
    connect(open, &QPushButton::clicked, this, [this] {
        OnOpenProject();
        UpdateInfo();
    });
    connect(create, &QPushButton::clicked, this, [this] { OnNewProject(); });
    connect(save, &QPushButton::clicked, this, [this] { OnSaveProject(); });
    connect(saveAs, &QPushButton::clicked, this, [this] { OnSaveProjectAs(); });
    m_history->SetChoiceHandler([this](const std::wstring& path) { OnSelectHistory(path); });
    // Qt emits clicked for the user's action and not for setChecked, so OnSetActive can set the
    // box from the settings without triggering a write back.
    connect(m_autoSave, &QCheckBox::clicked, this, [this] { OnAutoSave(); });
    connect(m_autoLoad, &QCheckBox::clicked, this, [this] { OnAutoLoad(); });
    // textEdited likewise fires only for the user's typing; the text that UpdateData(false) puts
    // in does not come back as an edit.
    connect(m_intervalEdit, &QLineEdit::textEdited, this, [this] { OnIntervalEdited(); });
    connect(up, &QToolButton::clicked, this, [this] { OnIntervalSpin(-1); });
    connect(down, &QToolButton::clicked, this, [this] { OnIntervalSpin(1); });

    // The stored history has to be loaded before UpdateProjectCombo, which adds the current file
    // and saves the list.
    m_history->LoadHistory("KaVemoSettings", "KaVemoProjectFiles", true);
    m_autoSave->SetGroupbox(group);
    UpdateProjectCombo();
    // The setting is unsigned and is capped before the cast, since a larger value would not fit an
    // int: 4294967295 becomes 2147483647, 0 becomes 1. Without settings the interval is 1.
    m_interval = m_settings ? ValidInterval(int(std::min<std::uint32_t>(m_settings->autoSaveInterval,
                                                                        std::numeric_limits<int>::max())))
                            : 1;
    m_autoSave->SetCheck(m_settings && m_settings->autoSave);
    return ETSLayoutPropertyPage::OnInitDialog();
}

bool CPropPageProjekt::OnSetActive()
{
    m_help.SetActive();
    UpdateInfo();
    // Read at each activation and not just once in OnInitDialog, so a change made elsewhere while
    // the page was hidden is shown.
    m_autoLoad->setChecked(m_settings && m_settings->autoLoadProject);
    return true;
}

bool CPropPageProjekt::OnKillActive()
{
    // This exchange also stores the interval in the settings; if it fails, the method returns
    // before the typed text is overwritten.
    if (!UpdateData(true))
        return false;
    UpdateData(false); // shows the interval that was taken
    return true;
}

void CPropPageProjekt::DoDataExchange(KaDataExchange& dx)
{
    DDX_Text(dx, m_intervalEdit, m_interval, L"%d min", false);
    // Only a successful read from the edit may reach the settings. The corrected number is not
    // shown by this pass: a typed 0 is stored as 1, but the edit keeps its text until the next
    // UpdateData(false).
    if (dx.m_bSaveAndValidate && !dx.Failed()) {
        m_interval = ValidInterval(m_interval);
        if (m_settings)
            m_settings->autoSaveInterval = static_cast<std::uint32_t>(m_interval);
    }
    DDX_Text(dx, m_stationCount, m_stations);
    DDX_Text(dx, m_pointCount, m_points);
    DDX_Text(dx, m_planeCount, m_planes);
}

// The exchange covers the whole page, so it also rewrites the interval edit from m_interval. A
// number being typed is not lost, because OnIntervalEdited has already taken it over.
void CPropPageProjekt::UpdateInfo()
{
    m_stations = GetStationCount();
    m_points = GetPointCount();
    m_planes = GetPlaneCount();
    UpdateData(false);
}

// Uses m_history without a check, so OnInitDialog must have created it. The handlers call this
// after a project action without looking at its result; a failed action therefore just shows the
// application's unchanged state again.
void CPropPageProjekt::UpdateProjectCombo()
{
    CKaVemoApp* app = GetKaVemoApp();
    if (!app)
        return;
    const std::wstring current = app->GetLastProject();
    m_history->AddString(current);
    m_history->SelectText(current);
    m_history->SaveHistory(true);
    SetProject(app->GetProject());
}

void CPropPageProjekt::OnNewProject()
{
    CKaVemoApp* app = GetKaVemoApp();
    // Any answer other than 0 stops here, before the last project is forgotten.
    if (!app || app->QueryCloseProject() != 0)
        return;
    if (m_settings)
        m_settings->lastProject.clear();
    UpdateProjectCombo();
}

void CPropPageProjekt::OnOpenProject()
{
    CKaVemoApp* app = GetKaVemoApp();
    if (!app)
        return;
    if (const std::optional<std::wstring> path = AskProjectFile(this, false)) {
        app->OpenProject(path->c_str());
        UpdateProjectCombo();
    }
}

void CPropPageProjekt::OnSaveProject()
{
    CKaVemoApp* app = GetKaVemoApp();
    if (!app)
        return;
    // Passes no path, unlike OnSaveProjectAs, and asks for none on this page.
    app->SaveProject(nullptr);
    UpdateProjectCombo();
}

void CPropPageProjekt::OnSaveProjectAs()
{
    CKaVemoApp* app = GetKaVemoApp();
    if (!app)
        return;
    if (const std::optional<std::wstring> path = AskProjectFile(this, true)) {
        app->SaveProject(path->c_str());
        UpdateProjectCombo();
    }
}

void CPropPageProjekt::OnSelectHistory(const std::wstring& path)
{
    CKaVemoApp* app = GetKaVemoApp();
    if (!app)
        return;
    // The texts are compared exactly; choosing the entry of the current project does not load it a
    // second time.
    if (path != app->GetLastProject())
        app->OpenProject(path.c_str());
    // The current project file again, also when the chosen one could not be opened.
    UpdateProjectCombo();
    UpdateInfo();
}

void CPropPageProjekt::OnAutoSave()
{
    if (m_settings)
        m_settings->autoSave = m_autoSave->isChecked();
}

void CPropPageProjekt::OnAutoLoad()
{
    if (m_settings)
        m_settings->autoLoadProject = m_autoLoad->isChecked();
}

void CPropPageProjekt::OnIntervalEdited()
{
    // Taken as typed; a text that holds no number yet (while typing) keeps the interval and says nothing.
    const std::wstring text = m_intervalEdit->text().toStdWString();
    wchar_t* end = nullptr;
    const double minutes = KaStrtod(text.c_str(), &end);
    // An end pointer that has not moved means that no number was found. Text after the number is
    // ignored, so "12 min" gives 12. Infinity and NaN are refused here, as the clamp below would
    // let NaN through to the cast.
    if (end == text.c_str() || !std::isfinite(minutes))
        return;
    // Clamped while still a double, because casting a value outside the int range is undefined.
    // The cast drops the fraction: 2.9 gives 2, 0 gives 1 and 1e12 gives 2147483647. The edit is
    // left alone so that the user can go on typing.
    m_interval = ValidInterval(int(std::clamp(minutes, 1.0, double(std::numeric_limits<int>::max()))));
    if (m_settings)
        m_settings->autoSaveInterval = static_cast<std::uint32_t>(m_interval);
}

void CPropPageProjekt::OnIntervalSpin(int delta)
{
    // Showing m_interval and reading it back first replaces any unfinished text, so the step
    // starts from the last number taken.
    UpdateData(false);
    UpdateData(true);
    // At the largest int the up arrow does nothing, as adding one would overflow. Otherwise 5 goes
    // up to 6 or down to 4, and 1 stays 1 on the way down.
    if (delta >= 0 || m_interval < std::numeric_limits<int>::max())
        m_interval = ValidInterval(delta < 0 ? m_interval + 1 : m_interval - 1);
    if (m_settings)
        m_settings->autoSaveInterval = static_cast<std::uint32_t>(m_interval);
    UpdateData(false);
    UpdateData(true);
}

void CPropPageProjekt::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu can live on the stack because exec returns only after it has closed. Its entries
    // take their texts from command ids of their own but run the same handlers as the buttons.
    QMenu menu(this);
    menu.addAction(ProjektText(IdCmdNew), this, [this] { OnNewProject(); });
    menu.addSeparator();
    menu.addAction(ProjektText(IdCmdOpen), this, [this] { OnOpenProject(); });
    menu.addAction(ProjektText(IdCmdSave), this, [this] { OnSaveProject(); });
    menu.addAction(ProjektText(IdCmdSaveAs), this, [this] { OnSaveProjectAs(); });
    menu.exec(event->globalPos());
}
