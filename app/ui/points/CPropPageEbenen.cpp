/*
 * Shows the project's planes as a list or, together with its points, in a 3D view, and starts the
 * definition of a new plane. OnInitDialog hands the project's own lists to both controls, so the
 * page keeps no copy. The options button builds its menu through CreateOptionsMenu, whose action
 * runs OnDefinePlane; that opens the modal dialog on the same two lists. ShowGraphic switches
 * between the stacked controls.
 */
#include "app/ui/points/CPropPageEbenen.h"

#include "app/project/CVemoProject.h"
#include "app/ui/points/CDlgDefineVemoSip.h"
#include "app/ui/sheet/CPropSheetMain.h"
#include "app/ui/text/KaVemoPageStrings.h"
#include "app/ui/text/KaVemoStrings.h"
#include "vemotools/ui/CCooOpenGLCtrl.h"
#include "vemotools/ui/CSipListCtrl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <memory>

namespace {

// Number and name.
constexpr int kPlaneColumns[] = {CSipListCtrl::CodeId, CSipListCtrl::CodeName, 0};

QString EbenenText(std::uint32_t control)
{
    return QString::fromStdWString(KaVemoString(DialogTextId(kDlgPagePlanes, control)));
}

} // namespace

CPropPageEbenen::CPropPageEbenen()
    : ETSLayoutPropertyPage(EbenenText(kCtrlCaption))
    , m_help(6)
{
}

CPropPageEbenen::~CPropPageEbenen()
{
    // The control is a child widget and lives until the base class is destroyed, while the planes
    // belong to the project; it lets go of them here.
    if (m_list)
        m_list->SetList(nullptr);
}

QWidget* CPropPageEbenen::GetControl(int id) const
{
    // The search goes by the object names set in OnInitDialog, so it finds nothing before that.
    return findChild<QWidget*>(QString::number(id));
}

bool CPropPageEbenen::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    m_stack = new QStackedLayout;
    m_view = new CCooOpenGLCtrl(this);
    m_view->setObjectName(QString::number(IdView));
    m_list = new CSipListCtrl(this);
    m_list->setObjectName(QString::number(IdList));
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_view);
    layout->addLayout(m_stack, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(EbenenText(kCtrlViewLabel), this));
    m_showList = new QRadioButton(EbenenText(kCtrlViewList), this);
    m_showList->setObjectName(QString::number(IdShowList));
    m_showGraphic = new QRadioButton(EbenenText(kCtrlViewGraphic), this);
    m_showGraphic->setObjectName(QString::number(IdShowGraphic));
    m_options = new QPushButton(EbenenText(kCtrlPlanesOptions), this);
    m_options->setObjectName(QString::number(IdOptions));
    m_options->setAutoDefault(false);
    bottom->addWidget(m_showList);
    bottom->addWidget(m_showGraphic);
    bottom->addStretch(1);
    bottom->addWidget(m_options);
    layout->addLayout(bottom);

    CVemoProject* project = GetProject();
    // Without a project both controls are set up with null lists.
    KaPlaneList* planes = project ? project->GetPlaneList() : nullptr;
    m_list->SetDeleteMode(2);
    m_list->SetList(planes);
    m_list->SetFormat(kPlaneColumns);
    m_list->DoInitialUpdate();
    m_view->OpenGlCtrlInit();
    m_view->GetPainter().SetCooList(project ? project->GetPointList() : nullptr);
    m_view->GetPainter().SetSipList(planes);
    m_showList->setChecked(true);
    // Called directly because setChecked does not emit clicked.
    ShowGraphic(false);

    connect(m_showList, &QRadioButton::clicked, this, [this] { ShowGraphic(false); });
    connect(m_showGraphic, &QRadioButton::clicked, this, [this] { ShowGraphic(true); });
    connect(m_options, &QPushButton::clicked, this, [this] {
        // The menu is a child of the page and would stay until the page goes; the pointer deletes
        // it after each use, which also takes it off the page.
        const std::unique_ptr<QMenu> menu(CreateOptionsMenu());
        menu->exec(m_options->mapToGlobal(QPoint(0, m_options->height())));
    });
    return ETSLayoutPropertyPage::OnInitDialog();
}

bool CPropPageEbenen::OnSetActive()
{
    m_help.SetActive();
    return ETSLayoutPropertyPage::OnSetActive();
}

// The caller owns the menu and deletes it, though the page is its parent.
QMenu* CPropPageEbenen::CreateOptionsMenu()
{
    auto* menu = new QMenu(this);
    menu->addAction(EbenenText(kCmdPlanesDefine), this, [this] { OnDefinePlane(); });
    return menu;
}

void CPropPageEbenen::OnDefinePlane()
{
    CVemoProject* project = GetProject();
    if (!project)
        return;
    // In a sheet of another type the cast gives null; the dialog then runs without a measurement
    // page, and its button for measuring ALL is disabled.
    auto* sheet = dynamic_cast<CPropSheetMain*>(GetSheet());
    DoDefineVemoSip(this, project->GetPointList(), project->GetPlaneList(), m_ipc,
                    sheet ? sheet->GetMessungPage() : nullptr);
}

void CPropPageEbenen::ShowGraphic(bool graphic)
{
    m_stack->setCurrentWidget(graphic ? static_cast<QWidget*>(m_view) : m_list);
    // The lists can have grown since the view was last in front, so its box and object sizes are
    // computed anew; the list gets its column widths adjusted instead.
    if (graphic)
        m_view->GetPainter().CalcBoundingBoxCenterAndObjectSizes();
    else
        m_list->OptimizeColumn(-1);
}
