/*
 * Shows the directions from two stations side by side and passes on the points sighted from both.
 * The instrument's notifications feed station and orientation to m_logic, which decides on the
 * current slot; AddMeasurement feeds it the directions and sends a finished point through
 * m_result. The two lists work directly on the rows held in m_logic, which ties the order of
 * setting up and taking down.
 */
#include "app/ui/measure/CDlgVws.h"

#include "app/instrument/KaTheodolit.h"
#include "app/survey/KaVemoMathMeasurement.h"
#include "app/ui/station/CFSParameterListCtrl.h"
#include "app/ui/station/KaControlPointRows.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "core/points/KaPoint.h"
#include "uikit/CListCtrlEx.h"
#include "uikit/CStaticEx.h"

#include <QGridLayout>

#include <string>

namespace {

constexpr unsigned kPointNumber = 0x01;

} // namespace

CDlgVws::CDlgVws(QWidget* parent, KaTheodolit* instrument) : ETSLayoutDialog(parent), m_instrument(instrument)
{
    setWindowTitle(QString::fromStdWString(KaVemoDialogText(kDlgForwardIntersection, 0)));
    setModal(false);
    // Runs before the lists exist; OnInitDialog attaches them to the rows later and marks the slot
    // that is current by then.
    if (m_instrument)
        m_logic.Start(*m_instrument);
}

CDlgVws::~CDlgVws()
{
    // Leaves the instrument first, so that no notification reaches a window being taken down.
    RemoveFromNotifyParent();
    // The lists are child widgets, deleted by the QWidget destructor after the members of this
    // class. Without this step they would still point to rows of m_logic that are already gone.
    for (CFSParameterListCtrl* list : m_lists) {
        if (list)
            list->SetMeasurementList(nullptr);
    }
}

bool CDlgVws::OnInitDialog()
{
    auto* layout = new QGridLayout(this);
    const int labelIds[] = {IdLabelSlot0, IdLabelSlot1};
    const int listIds[] = {IdListSlot0, IdListSlot1};
    for (int slot = 0; slot < 2; ++slot) {
        m_labels[slot] = new CStaticEx(this);
        m_labels[slot]->setObjectName(QString::number(labelIds[slot]));
        std::wstring label = KaVemoDialogText(kDlgForwardIntersection, labelIds[slot]);
        std::erase(label, L'&'); // a static text has no mnemonic
        m_labels[slot]->SetWindowText(label);
        m_lists[slot] = new CFSParameterListCtrl(this);
        m_lists[slot]->setObjectName(QString::number(listIds[slot]));
        m_lists[slot]->SetRowColorLink(Link(this, &CDlgVws::OnRowColour));
        m_lists[slot]->SetDeleteMode(2);
        // The list gets the address of the slot's rows, not a copy, so that container must stay in
        // place while the list is attached. It is set before DoInitialUpdate, which builds the
        // first view.
        m_lists[slot]->SetMeasurementList(&m_logic.GetSlot(slot).rows);
        m_lists[slot]->Columns().SetIntersection();
        m_lists[slot]->DoInitialUpdate();
        m_lists[slot]->OptimizeColumn(-1);
        layout->addWidget(m_labels[slot], 0, slot);
        layout->addWidget(m_lists[slot], 1, slot);
    }
    layout->setRowStretch(1, 1);
    // Registered after the loop, because a notification leads to SelectSlot, which uses both
    // labels and both lists.
    if (m_instrument)
        SetNotifyParent(m_instrument);
    SelectSlot();
    resize(620, 340);
    return ETSLayoutDialog::OnInitDialog();
}

void CDlgVws::SelectSlot()
{
    // Notifications and the logic may be at work before the dialog is built. The first label
    // stands for all four controls, which are created together in OnInitDialog.
    if (!m_labels[0])
        return;
    const int current = m_logic.GetCurrentSlot();
    for (int slot = 0; slot < 2; ++slot) {
        m_labels[slot]->SetBold(slot == current);
        m_lists[slot]->viewport()->update(); // row colours follow the other slot
    }
    m_lists[current]->setFocus();
}

void CDlgVws::Notify(KaNotifyEvent* event)
{
    if (!event || !m_instrument)
        return;
    if (event->type == KaTheodolit::NotifyStationSet) {
        m_logic.OnStationSet(m_instrument->GetStation());
        // The logic may have changed its current slot, so the bold label and the focus are set
        // again after either event.
        SelectSlot();
    } else if (event->type == KaTheodolit::NotifyOrientationSet && m_instrument->IsOriented()) {
        // Reached only while the instrument is oriented; an orientation event without a valid
        // orientation leaves the slots as they are.
        DeviceInfo device{};
        m_instrument->GetDeviceInfo(device);
        m_logic.OnOrientationSet(m_instrument->GetStation(), m_instrument->GetOrientation(), device);
        SelectSlot();
    }
}

void CDlgVws::AddMeasurement(const KaTheodolitMeasurement& measurement)
{
    const MeasurementRecord& record = measurement.Record();
    if (!KaControlPointRows::Has(record, kPointNumber | KaControlPointRows::FlagHz | KaControlPointRows::FlagV))
        return;
    // The point lives on this call's stack, so a receiver that needs it later must copy it.
    // Nothing is sent while the logic reports no intersection.
    KaPoint point;
    if (m_logic.AddMeasurement(static_cast<unsigned>(record.pointNumber), record.hz, record.v, point))
        m_result.Call(&point);
}

std::int32_t CDlgVws::OnRowColour(void* argument)
{
    auto* colour = static_cast<KaListRowColor*>(argument);
    const auto* row = colour ? static_cast<const KaVemoMathMeasurement*>(colour->item) : nullptr;
    // For a number found in one slot alone the request stays untouched, with colorSet as the list
    // passed it.
    if (row && m_logic.IsInBoth(row->GetId())) {
        colour->textColor = kBothColor;
        colour->colorSet = true;
    }
    return 0;
}

void CDlgVws::OnCancel()
{
    // The base class is not called: the window stays alive with its rows and its registration, so
    // it goes on taking measurements while hidden.
    hide();
}

void CDlgVws::OnOK()
{
    // Same as cancelling, as there is nothing to confirm.
    hide();
}
