/*
 * Lists the project's stations and starts the commands that set one up on the instrument. Two
 * observers feed the page: its own KaObserver base follows the instrument, and m_stationObserver
 * follows the station list; both end in UpdateStationText, which also refreshes the buttons.
 * Commands run from the buttons, and the context menu clicks those same buttons. The free
 * stationing and orientation dialogs are modeless and watched through QPointers, and a timer polls
 * while the page is active so that the buttons follow their closing.
 */
#include "app/ui/station/CPropPageStandpunkt.h"

#include "app/instrument/KaTheodolit.h"
#include "app/project/CVemoProject.h"
#include "app/ui/station/CDlgFreieStationierung.h"
#include "app/ui/wizard/CDlgStpWizard.h"
#include "app/ui/station/CDlgVemoOrientation.h"
#include "app/ui/sheet/CKaVemoApp.h"
#include "app/ui/sheet/CPropSheetMain.h"
#include "app/ui/station/CStandpunktListCtrl.h"
#include "app/ui/station/KaStationPageLogic.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaStringPrintf.h"
#include "platform/MessageBox.h"
#include "uikit/CStaticEx.h"
#include "uikit/KaMainWindow.h"
#include "vemotools/CVemoStandpunktList.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A dialog that deletes itself only empties its QPointer and calls nothing here. Without this
// polling the buttons would stay locked until some other update came along.
constexpr int kTimerMs = 200;

QString StationDialogText(std::uint32_t control)
{
    return QString::fromStdWString(KaVemoDialogText(kDlgPageStation, control));
}

} // namespace

CPropPageStandpunkt::CPropPageStandpunkt()
    : ETSLayoutPropertyPage(QString::fromStdWString(KaVemoString(DialogTextId(kDlgPageStation, kCtrlCaption))))
{
    // The list needs an observer of its own because the page's KaObserver base is linked to the
    // instrument. The link passes each event to OnStationListChanged as an untyped argument.
    m_stationObserver.SetLink(Link(this, &CPropPageStandpunkt::OnStationListChanged));
    m_timer.setInterval(kTimerMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { UpdateButtons(); });
}

CPropPageStandpunkt::~CPropPageStandpunkt()
{
    // Both links are cut, the one to the station list and the one to the instrument.
    m_stationObserver.RemoveFromNotifyParent();
    RemoveFromNotifyParent();
}

CKaVemoIpc* CPropPageStandpunkt::Ipc() const
{
    // An endpoint set on the page takes precedence over the application's.
    return m_ipc ? m_ipc : GetKaVemoIpc();
}

CDlgFreieStationierung* CPropPageStandpunkt::GetFreeStationingDialog() const
{
    return m_freeStationing.data();
}

CDlgVemoOrientation* CPropPageStandpunkt::GetOrientationDialog() const
{
    return m_orientation.data();
}

QWidget* CPropPageStandpunkt::GetControl(int id) const
{
    // Works because OnInitDialog names each control by its decimal id, so IdList is found as
    // "1088". An unknown id gives null.
    return findChild<QWidget*>(QString::number(id));
}

bool CPropPageStandpunkt::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    m_stationText = new CStaticEx(this);
    m_stationText->setObjectName(QString::number(IdStationText));
    m_stationText->SetBold(true);
    layout->addWidget(m_stationText);
    m_list = new CStandpunktListCtrl(this);
    m_list->setObjectName(QString::number(IdList));
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    // ids, handlers, m_buttons and the states in UpdateButtons share one order. A new command has
    // to take the same position in all of them.
    const int ids[] = {IdStationWizard, IdFreeStationing, IdSelectCurrent, IdTakeAsControlPoints};
    void (CPropPageStandpunkt::*handlers[])() = {&CPropPageStandpunkt::OnStationWizard,
                                                 &CPropPageStandpunkt::OnFreeStationing,
                                                 &CPropPageStandpunkt::OnSelectCurrentStation,
                                                 &CPropPageStandpunkt::OnTakeAsControlPoints};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new QPushButton(StationDialogText(static_cast<std::uint32_t>(ids[i])), this);
        m_buttons[i]->setObjectName(QString::number(ids[i]));
        // Keeps the Enter key from pressing one of these buttons by default.
        m_buttons[i]->setAutoDefault(false);
        buttons->addWidget(m_buttons[i]);
        // Copied for the lambda, since the handlers array is gone by the time a button is clicked.
        auto handler = handlers[i];
        connect(m_buttons[i], &QPushButton::clicked, this, [this, handler] {
            (this->*handler)();
            UpdateButtons();
        });
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    m_list->SetDeleteMode(2);
    CVemoProject* project = GetProject();
    // Without a project the page is still built, with an empty list.
    if (project) {
        m_list->SetLengthUnit(project->GetLengthUnit());
        m_list->SetStationList(project->GetStationList());
        // m_list follows the same list for its rows; this second link lets the page renew its
        // station text.
        m_stationObserver.SetNotifyParent(project->GetStationList());
    }
    m_list->DoInitialUpdate();
    m_list->OptimizeColumn(-1);
    m_list->EnableInplaceEdit(0);
    // SetTheodolit only stores the pointer and the link is made here, so the instrument has to be
    // set before the page is initialised for its events to reach Notify.
    if (m_instrument)
        SetNotifyParent(m_instrument);
    UpdateStationText();
    return ETSLayoutPropertyPage::OnInitDialog();
}

bool CPropPageStandpunkt::OnSetActive()
{
    m_help.SetActive();
    // Brings the buttons up to date at once instead of after the first timer interval.
    UpdateButtons();
    m_timer.start();
    return ETSLayoutPropertyPage::OnSetActive();
}

bool CPropPageStandpunkt::OnKillActive()
{
    m_timer.stop();
    return ETSLayoutPropertyPage::OnKillActive();
}

void CPropPageStandpunkt::OnDestroy()
{
    // Covers a page destroyed while it is active, when OnKillActive may not have stopped the
    // timer.
    m_timer.stop();
    ETSLayoutPropertyPage::OnDestroy();
}

void CPropPageStandpunkt::UpdateButtons()
{
    // The list is created in OnInitDialog before the buttons; until then there is nothing to
    // update.
    if (!m_list)
        return;
    const auto commands = KaStationPageLogic::EnabledCommands(!m_freeStationing.isNull(), !m_orientation.isNull(),
                                                              m_list->GetSelectedCount());
    const bool states[] = {commands.wizard, commands.freeStationing, commands.selectCurrent,
                           commands.takeAsControlPoints};
    for (int i = 0; i < 4; ++i)
        m_buttons[i]->setEnabled(states[i]);
}

QMenu* CPropPageStandpunkt::GetContextMenu()
{
    // The menu is built once, on first use; later calls only renew the states of its items.
    if (!m_menu) {
        m_menu = new QMenu(this);
        const std::pair<int, int> items[] = {{MenuStationWizard, IdStationWizard},
                                             {MenuFreeStationing, IdFreeStationing},
                                             {MenuSelectCurrent, IdSelectCurrent},
                                             {MenuTakeAsControlPoints, IdTakeAsControlPoints}};
        for (const auto& [menuId, buttonId] : items) {
            QAction* action = m_menu->addAction(StationDialogText(static_cast<std::uint32_t>(buttonId)));
            action->setObjectName(QString::number(menuId));
            QPushButton* button = static_cast<QPushButton*>(GetControl(buttonId));
            // Goes through the button's click, so a menu command runs the same handler and refresh
            // as the button, and does nothing while the button is disabled.
            connect(action, &QAction::triggered, button, &QPushButton::click);
        }
    }
    UpdateButtons();
    const int buttonIds[] = {IdStationWizard, IdFreeStationing, IdSelectCurrent, IdTakeAsControlPoints};
    // Relies on the actions having been added in the order of buttonIds. UpdateButtons has to run
    // first, as the states are copied from the buttons.
    for (int i = 0; i < 4; ++i)
        m_menu->actions()[i]->setEnabled(GetControl(buttonIds[i])->isEnabled());
    return m_menu;
}

void CPropPageStandpunkt::contextMenuEvent(QContextMenuEvent* event)
{
    // Only a click on the page's bare area opens this menu; one over a child control is left
    // alone.
    if (childAt(event->pos()) && childAt(event->pos()) != this)
        return;
    GetContextMenu()->popup(event->globalPos());
}

void CPropPageStandpunkt::UpdateStationText()
{
    // Events may come before the controls exist, and without an instrument there is no current
    // station to describe.
    if (!m_stationText || !m_instrument)
        return;
    const auto text = KaStationPageLogic::CurrentStationText(*m_instrument);
    m_stationText->SetWindowText(text.text);
    m_stationText->SetTextColor(text.color);
    // Moves on to the measurement page only while that page has not been initialised. Later
    // orientations leave the user on the present page.
    if (text.oriented) {
        if (auto* sheet = dynamic_cast<CPropSheetMain*>(GetSheet());
            sheet && !sheet->GetMessungPage()->IsInitialized())
            sheet->SetActivePage(sheet->GetMessungPage());
    }
    UpdateButtons();
}

void CPropPageStandpunkt::Notify(KaNotifyEvent* event)
{
    if (event && (event->type == KaTheodolit::NotifyStationSet || event->type == KaTheodolit::NotifyOrientationSet))
        UpdateStationText();
}

std::int32_t CPropPageStandpunkt::OnStationListChanged(void* argument)
{
    const auto* event = static_cast<KaNotifyEvent*>(argument);
    // The observer lets go of a list that is being destroyed, and the text is renewed all the
    // same.
    if (event && event->type == KaNotifyEvent::Destroyed)
        m_stationObserver.RemoveFromNotifyParent();
    UpdateStationText();
    return 0;
}

void CPropPageStandpunkt::OnStationWizard()
{
    CVemoProject* project = GetProject();
    if (!project)
        return;
    CDlgStpWizard wizard(nullptr, m_instrument, project, Ipc());
    // Accepting the wizard is not enough; its state must also hold a station.
    if (wizard.DoModal() != QDialog::Accepted || !wizard.State().IsStationSet()) {
        UpdateButtons();
        return;
    }
    const KaStpWizardState& result = wizard.State();
    // The callback asks whether to go on when the name is already taken, with No as the default
    // button. A null result ends the command before the instrument is touched.
    CVemoStandpunkt* station = KaStationPageLogic::AddStationToProject(
        *project->GetStationList(), result.GetStation(), [](const std::wstring& name) {
            const std::wstring text = StringPrintf(KaVemoString(kStrStationExists).c_str(), name.c_str());
            return KaVemoMessageBox(text, kaplat::MessageBox::YesNo | kaplat::MessageBox::IconQuestion
                                              | kaplat::MessageBox::DefaultButton2) ==
                   kaplat::MessageBox::IdYes;
        });
    if (!station)
        return;
    // With an orientation, station and orientation go to the instrument together, the station
    // first because the orientation refers to it. With activate alone, the station is set and the
    // orientation dialog opens. With neither, the station is only added to the project.
    if (result.IsOrientationSet()) {
        if (m_instrument) {
            m_instrument->SetStation(*station);
            m_instrument->SetOrientation(result.GetOrientation());
        }
        project->SetLocalSystem(1);
    } else if (result.activate) {
        if (m_instrument)
            m_instrument->SetStation(*station);
        OpenOrientation(station);
    }
    UpdateButtons();
}

void CPropPageStandpunkt::OnFreeStationing()
{
    CVemoProject* project = GetProject();
    // A dialog that is still open blocks a second one; the QPointer is null again once it has been
    // deleted.
    if (!project || m_freeStationing)
        return;
    m_freeStationing = new CDlgFreieStationierung(this, project->GetPointList(), project->GetStationList(),
                                                  m_instrument, Ipc(), project->GetLengthUnit(), false);
    m_freeStationing->ShowModeless(nullptr);
    UpdateButtons();
}

void CPropPageStandpunkt::OnSelectCurrentStation()
{
    // With several rows selected, the first one counts.
    auto* station = m_list ? static_cast<CVemoStandpunkt*>(m_list->GetFirstSelectedItem()) : nullptr;
    if (!station)
        return;
    if (m_instrument)
        m_instrument->SetStation(*station);
    OpenOrientation(station);
}

void CPropPageStandpunkt::OpenOrientation(CVemoStandpunkt* station)
{
    CVemoProject* project = GetProject();
    // An open orientation dialog keeps its own station, and no second one is opened.
    if (!project || m_orientation)
        return;
    m_orientation = new CDlgVemoOrientation(this, project->GetPointList(), project->GetStationList(), station,
                                            m_instrument, Ipc(), project->GetLengthUnit(), false);
    m_orientation->ShowModeless(nullptr);
    UpdateButtons();
}

void CPropPageStandpunkt::OnTakeAsControlPoints()
{
    CVemoProject* project = GetProject();
    if (!project || !m_list)
        return;
    std::vector<const CVemoStandpunkt*> stations;
    // The station pointers are taken as const, since the stations are only read here and stay in
    // the project's list.
    for (void* item : m_list->GetSelectedItems())
        stations.push_back(static_cast<const CVemoStandpunkt*>(item));
    if (stations.empty())
        return;
    const int taken = KaStationPageLogic::TakeAsControlPoints(stations, *project->GetPointList());
    // Reports the number returned by TakeAsControlPoints, not the size of the selection.
    KaVemoMessageBox(StringPrintf(KaVemoString(kStrStationsTaken).c_str(), taken),
                     kaplat::MessageBox::Ok | kaplat::MessageBox::IconInformation);
}
