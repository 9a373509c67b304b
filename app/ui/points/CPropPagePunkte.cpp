/*
 * Lets the user see the project's points as a list or in a 3D view and work on them with a menu of
 * commands. The active marks are flags on the points themselves, and the selection text mirrors
 * them: typed text reaches the flags through OnChangeSelection, and an announced change of the
 * point list comes back through Notify into the text. m_updating breaks that circle in both
 * directions. OnInitDialog has to build the controls before the handlers that use them can run.
 * OnSetActive borrows the receive links of the IPC object and OnKillActive gives them back.
 */
#include "app/ui/points/CPropPagePunkte.h"

#include "app/instrument/KaTheodolit.h"
#include "app/project/CVemoProject.h"
#include "app/project/CVemoProjectPaths.h"
#include "app/ui/sheet/CKaVemoApp.h"
#include "app/ui/sheet/CPropSheetMain.h"
#include "app/ui/points/KaPointsPageLogic.h"
#include "app/ui/text/KaVemoPageStrings.h"
#include "app/ui/text/KaVemoProblemText.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "core/textio/KaFiletype.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"
#include "platform/MessageBox.h"
#include "vemotools/CVemoStandpunktList.h"
#include "vemotools/ReadCooOrGSIFile.h"
#include "vemotools/ipc/CKaVemoIpc.h"
#include "vemotools/ui/CCooOpenGLCtrl.h"
#include "vemotools/ui/CCoordListCtrl.h"
#include "vemotools/ui/KaKasoFileDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPointColumns[] = {1, 2, 115, 5, 10, 11, 12, 16, 0};
constexpr int kUnitMetres = 3;
constexpr int kUnitMillimetres = 1;
// Point flag bits toggled by a click in the 3D view: active and selected.
constexpr int kFlagClickToggle = 4 | 1;

QString PunkteText(std::uint32_t control)
{
    return QString::fromStdWString(KaVemoString(DialogTextId(kDlgPagePoints, control)));
}

} // namespace

CPropPagePunkte::CPropPagePunkte()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPagePoints, kCtrlCaption))))
{
}

CPropPagePunkte::~CPropPagePunkte()
{
    // Leaves the point list's observers first, so that no change is announced to a page being
    // destroyed. m_list is still null when OnInitDialog never ran; otherwise it is a child widget
    // that outlives this body until the QWidget base deletes it, so it is detached from the points
    // here.
    RemoveFromNotifyParent();
    if (m_list)
        m_list->SetCoordList(nullptr, false);
}

QWidget* CPropPagePunkte::GetControl(int id) const
{
    // OnInitDialog names the controls with their decimal id, so id 1088 finds the child named
    // "1088". The result is null for an unknown id and before OnInitDialog has run.
    return findChild<QWidget*>(QString::number(id));
}

bool CPropPagePunkte::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(PunkteText(kCtrlViewLabel), this));
    m_showList = new QRadioButton(PunkteText(kCtrlViewList), this);
    m_showList->setObjectName(QString::number(IdShowList));
    m_showGraphic = new QRadioButton(PunkteText(kCtrlViewGraphic), this);
    m_showGraphic->setObjectName(QString::number(IdShowGraphic));
    m_selection = new QLineEdit(this);
    m_selection->setObjectName(QString::number(IdSelection));
    m_options = new QPushButton(PunkteText(kCtrlPointsOptions), this);
    m_options->setObjectName(QString::number(IdOptions));
    // An auto-default button in a dialog would be clicked by the Enter key while the user types in
    // the selection field.
    m_options->setAutoDefault(false);
    top->addWidget(m_showList);
    top->addWidget(m_showGraphic);
    top->addWidget(m_selection, 1);
    top->addWidget(m_options);
    layout->addLayout(top);
    m_stack = new QStackedLayout;
    m_list = new CCoordListCtrl(this);
    m_list->setObjectName(QString::number(IdList));
    m_view = new CCooOpenGLCtrl(this);
    m_view->setObjectName(QString::number(IdView));
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_view);
    layout->addLayout(m_stack, 1);

    // Without a project the page still opens: the list and the painter get a null point list and
    // the unit falls back to metres.
    KaPointList* points = GetProject() ? GetProject()->GetPointList() : nullptr;
    const int unit = GetProject() ? GetProject()->GetLengthUnit() : kUnitMetres;
    m_list->SetDeleteMode(2);
    m_list->SetCoordList(points, true);
    m_list->SetFormat(kPointColumns);
    // Columns 10 to 12 and column 16 share the project's length unit but differ in the second
    // unit, metres for the former and millimetres for the latter.
    for (int column : {10, 11, 12})
        m_list->SetUnitFormat(column, unit, kUnitMetres);
    m_list->SetUnitFormat(16, unit, kUnitMillimetres);
    m_list->DoInitialUpdate();
    m_list->OptimizeColumn(-1);
    m_view->OpenGlCtrlInit();
    m_view->GetPainter().SetCooList(points);
    m_view->GetPainter().CalcBoundingBoxCenterAndObjectSizes();
    m_view->SetPointClickLink(Link(this, &CPropPagePunkte::OnPointClicked));
    m_showList->setChecked(true);
    // The radio buttons are connected to clicked, which setChecked does not emit, so the start
    // view has to be chosen by an explicit call.
    ShowGraphic(false);
    // Subscribes last, when every control that Notify reaches through UpdateSelectionText exists.
    SetNotifyParent(points);

    connect(m_showList, &QRadioButton::clicked, this, [this] { ShowGraphic(false); });
    connect(m_showGraphic, &QRadioButton::clicked, this, [this] { ShowGraphic(true); });
    connect(m_selection, &QLineEdit::textChanged, this, [this] { OnChangeSelection(); });
    connect(m_options, &QPushButton::clicked, this, [this] {
        // exec returns only when the menu has closed; the menu is then deleted here rather than
        // piling up as a child of the page at each click.
        const std::unique_ptr<QMenu> menu(CreateOptionsMenu());
        menu->exec(m_options->mapToGlobal(QPoint(0, m_options->height())));
    });
    return ETSLayoutPropertyPage::OnInitDialog();
}

QMenu* CPropPagePunkte::CreateOptionsMenu()
{
    auto* menu = new QMenu(this);
    menu->addAction(PunkteText(kCmdPointsClear), this, [this] { OnClearList(); });
    menu->addAction(PunkteText(kCmdPointsImport), this, [this] { OnImportCoo(); });
    menu->addAction(PunkteText(kCmdPointsSaveAs), this, [this] { OnSaveAs(); });
    menu->addSeparator();
    // Evaluated once, while the menu is built: the two commands that work on a single point are
    // enabled for exactly one selected row, so the menu has to be created anew for each opening.
    const bool one = m_list && m_list->GetSelectedCount() == 1;
    menu->addAction(PunkteText(kCmdPointsPosition), this, [this] { OnPositionInstrument(); })->setEnabled(one);
    menu->addSeparator();
    menu->addAction(PunkteText(kCmdPointsTakeAsStation), this, [this] { OnTakeAsStation(); })->setEnabled(one);
    return menu;
}

void CPropPagePunkte::ShowGraphic(bool graphic)
{
    // The cast gives both branches of the conditional a common pointer type.
    m_stack->setCurrentWidget(graphic ? static_cast<QWidget*>(m_view) : m_list);
    // The points may have changed while the list was in front, so centre and sizes are computed
    // again each time the view is shown.
    if (graphic)
        m_view->GetPainter().CalcBoundingBoxCenterAndObjectSizes();
}

void CPropPagePunkte::OnClearList()
{
    if (!GetProject())
        return;
    KaPointList* points = GetProject()->GetPointList();
    if (points->Count() == 0)
        return;
    // The question names the number of points, and the second button, No, is the default, so a
    // quick Enter keeps them.
    const std::wstring question = StringPrintf(KaVemoString(kStrClearPointsQuestion).c_str(), int(points->Count()));
    if (kaplat::MessageBox::Show(wstring2string(question), "",
                                 kaplat::MessageBox::YesNo | kaplat::MessageBox::IconQuestion
                                     | kaplat::MessageBox::DefaultButton2) != kaplat::MessageBox::IdYes)
        return;
    points->Destroy();
}

void CPropPagePunkte::OnImportCoo()
{
    std::wstring path;
    if (!GetProject() || OpenKasoFileDlg(this, KaFileCoo, path) == 0)
        return;
    // The file is read into a list of its own, so the project's points stay untouched until it is
    // known that there is something to take over.
    KaPointList read;
    std::vector<KaPointFileLine> problems;
    int error = 0;
    // An import that takes nothing says why: the file cannot be read, its lines gave no point, or it has none.
    std::wstring why;
    if (!ReadCooOrGSIFile(path, read, &problems, &error))
        why = StringPrintf(KaVemoString(kStrImportReadNothing).c_str(), path.c_str(), KaVemoReadFailure(error).c_str());
    else if (!problems.empty())
        why = KaVemoPointFileProblems(problems);
    else if (read.Count() == 0)
        why = StringPrintf(KaVemoString(kStrImportNoPoints).c_str(), path.c_str());
    if (!why.empty())
        kaplat::MessageBox::Show(wstring2string(why), "", kaplat::MessageBox::Ok | kaplat::MessageBox::IconWarning);
    // A message alone does not end the import: if some lines gave points and others gave problems,
    // the user sees the problems first and the points are still taken over.
    if (read.Count() == 0)
        return;
    // The application object does the merging when there is one; without it the points are copied
    // straight into the project's list.
    if (CKaVemoApp* app = GetKaVemoApp())
        app->UpdateProjectPoints(read);
    else
        read.CopyTo(GetProject()->GetPointList());
    m_list->RebuildList(false);
    m_list->OptimizeColumn(-1);
}

void CPropPagePunkte::OnSaveAs()
{
    std::wstring path;
    // The save asks itself for each file of the pair that it would replace.
    if (!GetProject() || SaveAsKasoFileDlg(this, KaFileCoo, path, false) == 0)
        return;
    // The project's own files are written as the whole project: one save, one stamp for the set, so that
    // the next open finds no files of different saves. The project tells its own result.
    CKaVemoApp* app = GetKaVemoApp();
    // Stays empty without an application object or a last project; the chosen path is then handled
    // as a plain point file.
    const std::wstring projectFile = app ? app->GetLastProject() : std::wstring();
    // Compares the files a point save to this path would write with all files of the project's own
    // save. One common file is enough to turn this into a save of the whole project.
    if (!projectFile.empty()
        && CVemoProjectPaths::ForPoints(path).SharesAFileWith(GetProject()->SaveTargets(projectFile))) {
        app->SaveProject(projectFile.c_str());
        return;
    }
    CVemoProject& project = *GetProject();
    // Runs before anything is written, and a refusal ends the command with the files as they were.
    if (app && !app->MayReplace(project.CheckSavePoints(path.c_str())))
        return;
    // Two results are combined here: a save without problems ends silently, a save with problems
    // shows them as notes with the information icon, and a failed save shows them with the warning
    // icon.
    const bool saved = project.SavePoints(path.c_str()) == CVemoProject::SaveOk;
    if (saved && project.GetProblems().empty())
        return;
    const std::wstring lines = KaVemoProblemLines(project.GetProblems());
    const std::wstring text = StringPrintf(KaVemoString(saved ? kStrPointsSavedNotes : kStrPointsNotSaved).c_str(),
                                           lines.c_str());
    kaplat::MessageBox::Show(wstring2string(text), "",
                             kaplat::MessageBox::Ok
                                 | (saved ? kaplat::MessageBox::IconInformation : kaplat::MessageBox::IconWarning));
}

void CPropPagePunkte::OnPositionInstrument()
{
    // The selected row may have gone since the menu was built, so the point is checked again,
    // together with the instrument, which may not have been handed over yet.
    const KaPoint* point = m_list ? m_list->GetSelCoord() : nullptr;
    if (!point || !m_instrument)
        return;
    // Without a valid orientation the direction would be meaningless: say so and send nothing.
    if (!KaPointsPageLogic::PositionInstrument(*m_instrument, *point))
        kaplat::MessageBox::Show(wstring2string(KaVemoString(kStrNoStationActive)), "",
                                 kaplat::MessageBox::Ok | kaplat::MessageBox::IconInformation);
}

void CPropPagePunkte::OnTakeAsStation()
{
    const KaPoint* point = m_list ? m_list->GetSelCoord() : nullptr;
    if (!point || !GetProject())
        return;
    // The station is named after the point's id and takes over its coordinates: point 17 becomes
    // station "17".
    GetProject()->GetStationList()->Add(
        new CVemoStandpunkt(std::to_wstring(point->GetId()).c_str(), point->x, point->y, point->z, 0));
    // The change to the station page happens only inside the main sheet; under another kind of
    // sheet the cast gives null and this page stays in front.
    if (auto* sheet = dynamic_cast<CPropSheetMain*>(GetSheet()))
        sheet->SetActivePage(sheet->GetStandpunktPage());
}

void CPropPagePunkte::OnChangeSelection()
{
    if (m_updating || !GetProject())
        return;
    KaPointList* points = GetProject()->GetPointList();
    KaPointsPageLogic::ApplySelectionText(m_selection->text().toStdWString(), *points);
    // ApplySelectionText announces nothing, so the change is announced here for the other
    // observers. The flag keeps this page's own Notify from rewriting the text under the user's
    // cursor: a half-typed "12," would otherwise become "12 " at once.
    m_updating = true;
    points->NotifyChanged(nullptr, nullptr);
    m_updating = false;
}

void CPropPagePunkte::UpdateSelectionText()
{
    if (m_updating || !m_selection || !GetProject())
        return;
    const QString text = QString::fromStdWString(KaPointsPageLogic::SelectionText(*GetProject()->GetPointList()));
    // Setting equal text again would still move the cursor to the end and drop the undo history of
    // the field.
    if (text == m_selection->text())
        return;
    // setText emits textChanged, which leads to OnChangeSelection; the flag stops it from applying
    // and announcing the same marks once more.
    m_updating = true;
    m_selection->setText(text);
    m_updating = false;
}

void CPropPagePunkte::Notify(KaNotifyEvent*)
{
    UpdateSelectionText();
}

std::int32_t CPropPagePunkte::OnPointClicked(void* clicked)
{
    UpdateSelectionText();
    auto* point = static_cast<KaPoint*>(clicked);
    if (!point)
        return 0;
    if (point->IsFlagSet(kFlagClickToggle))
        point->ClearFlag(kFlagClickToggle);
    else
        point->SetFlag(kFlagClickToggle);
    // The announcement comes back through Notify, so when the click marks point 7, "7 " also
    // appears in the selection text.
    if (GetProject())
        GetProject()->GetPointList()->NotifyChanged(point, nullptr);
    return 1;
}

std::int32_t CPropPagePunkte::OnReceivedCoord(void*)
{
    // The link's argument is not used; the point is fetched from the IPC object, and with no point
    // or no application object nothing happens.
    const KaPoint* received = m_ipc ? m_ipc->GetReceivedCoord() : nullptr;
    if (received)
        if (CKaVemoApp* app = GetKaVemoApp())
            app->AddReceivedPoint(*received);
    return 0;
}

std::int32_t CPropPagePunkte::OnReceivedCoordList(void*)
{
    const KaPointList* received = m_ipc ? m_ipc->GetReceivedCoordList() : nullptr;
    CKaVemoApp* app = GetKaVemoApp();
    if (!received || !app || !GetProject())
        return 0;
    // The received list is read-only here, so a copy is renumbered. The new ids lie beyond those
    // of the project, which keeps a received point from sharing an id with an existing one.
    KaPointList copy;
    received->CopyTo(&copy);
    KaPointsPageLogic::RenumberReceived(copy, *GetProject()->GetPointList());
    app->UpdateProjectPoints(copy);
    return 0;
}

bool CPropPagePunkte::OnSetActive()
{
    // m_linksTaken guards against a second activation without a deactivation in between: the page
    // would then store its own links as the previous ones and could no longer give the original
    // ones back.
    if (m_ipc && !m_linksTaken) {
        m_previousCoordLink = m_ipc->SetRcvCoordLink(Link(this, &CPropPagePunkte::OnReceivedCoord));
        m_previousCoordListLink = m_ipc->SetRcvCoordListLink(Link(this, &CPropPagePunkte::OnReceivedCoordList));
        m_linksTaken = true;
    }
    return ETSLayoutPropertyPage::OnSetActive();
}

bool CPropPagePunkte::OnKillActive()
{
    // Puts back the links found at activation, so received points go to their earlier receiver
    // while another tab is in front. The flag is cleared so that the next activation takes them
    // again.
    if (m_ipc && m_linksTaken) {
        m_ipc->SetRcvCoordLink(m_previousCoordLink);
        m_ipc->SetRcvCoordListLink(m_previousCoordListLink);
        m_linksTaken = false;
    }
    return ETSLayoutPropertyPage::OnKillActive();
}
