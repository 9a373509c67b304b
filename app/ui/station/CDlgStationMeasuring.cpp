/*
 * Carries a station dialog from opening to deletion: it feeds measurements and picked points into
 * rows that the derived class owns. BuildRows creates the list and buttons and then starts the
 * hand-over. From there an instrument message runs OnDataPacket, which fills the current row; a
 * picked point or a changed project point goes to the derived class; and a changed row runs
 * Notify, which may compute. m_closing stops these inputs once a modeless dialog is ending,
 * because the object lives on until the event loop deletes it.
 */
#include "app/ui/station/CDlgStationMeasuring.h"

#include "app/instrument/KaTheodolit.h"
#include "app/survey/KaVemoMathMeasurement.h"
#include "app/ui/station/CFSParameterListCtrl.h"
#include "app/ui/station/KaControlPointRows.h"
#include "app/ui/text/KaVemoStationStrings.h"
#include "core/points/KaPointList.h"
#include "platform/MessageBox.h"
#include "uikit/CStaticEx.h"
#include "vemotools/ipc/CKaVemoIpc.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

CDlgStationMeasuring::CDlgStationMeasuring(QWidget* parent, KaPointList* points, KaTheodolit* instrument,
                                           CKaVemoIpc* ipc, bool modal)
    : ETSLayoutDialog(parent), m_points(points), m_instrument(instrument), m_ipc(ipc), m_modal(modal)
{
    // A message window of its own, made here so that the handle exists before StartHandOver passes
    // it on. The m_closing test drops messages that were still under way when the dialog closed.
    m_window = kaplat::Windows::Create([this](std::uint32_t message, kaplat::WParam, kaplat::LParam) {
        if (m_instrument && message == m_instrument->GetDataPacketMessage() && !m_closing)
            OnDataPacket();
        return kaplat::LParam(0);
    });
}

CDlgStationMeasuring::~CDlgStationMeasuring()
{
    // The list widget is a Qt child and is deleted only after this body, so it is parted from the
    // rows first.
    if (m_list)
        m_list->SetMeasurementList(nullptr);
    m_pointObserver.RemoveFromNotifyParent();
    RemoveFromNotifyParent();
    // A modeless dialog gave both back in CloseWindow; a modal one, or one deleted along with its
    // parent, does so here. The receiver goes before m_window is destroyed, so the instrument is
    // not left with a dead handle.
    m_coordLink.Release();
    m_receiver.Release();
    kaplat::Windows::Destroy(m_window);
    if (m_openFlag)
        *m_openFlag = 0;
}

void CDlgStationMeasuring::ShowModeless(int* openFlag)
{
    // The pointer is kept until the destructor writes 0 through it, so the opener's int must
    // outlive the dialog.
    m_openFlag = openFlag;
    if (m_openFlag)
        *m_openFlag = 1;
    CreateWindow();
    show();
}

void CDlgStationMeasuring::StartHandOver()
{
    if (m_instrument) {
        // Receiver first, then the queue: what was measured for the window before must not land in
        // this dialog's rows.
        m_receiver = TakeReceiver(*m_instrument, m_window);
        m_instrument->DiscardMeasurements();
    }
    // The dialog's own KaObserver base is for the rows, so the project's points get this second
    // observer.
    m_pointObserver.SetLink(Link(this, &CDlgStationMeasuring::OnPointsChanged));
    m_pointObserver.SetNotifyParent(m_points);
    if (m_ipc)
        m_coordLink = TakeRcvCoordLink(*m_ipc, Link(this, &CDlgStationMeasuring::OnReceivedCoordLink));
}

void CDlgStationMeasuring::CloseWindow(int result)
{
    if (m_closing)
        return;
    done(result);
    // A modal dialog belongs to its caller and is not deleted here; its destructor gives the
    // hand-over back.
    if (m_modal)
        return;
    m_closing = true;
    // Nothing reaches a dialog that is going.
    m_pointObserver.RemoveFromNotifyParent();
    m_coordLink.Release();
    m_receiver.Release();
    // Deletion waits for the event loop, because this usually runs inside a click handler of one
    // of the dialog's own buttons.
    deleteLater();
}

KaTheodolitMeasurement* CDlgStationMeasuring::PopMeasurement()
{
    return m_instrument ? m_instrument->PopMeasurement() : nullptr;
}

// The argument is not used; the point is fetched from the endpoint. The pointer is valid for this
// call as far as the dialog is concerned, so OnReceivedCoord gets a reference and must copy what
// it keeps.
std::int32_t CDlgStationMeasuring::OnReceivedCoordLink(void*)
{
    if (m_closing || !m_ipc)
        return 0;
    if (const KaPoint* point = m_ipc->GetReceivedCoord())
        OnReceivedCoord(*point);
    return 1;
}

std::int32_t CDlgStationMeasuring::OnPointsChanged(void* argument)
{
    const auto* event = static_cast<KaNotifyEvent*>(argument);
    // The list is going: detach and forget the pointer, so that nothing here uses it afterwards.
    if (event && event->type == KaNotifyEvent::Destroyed) {
        m_pointObserver.RemoveFromNotifyParent();
        m_points = nullptr;
        return 0;
    }
    if (!m_closing)
        SyncWithPoints();
    return 0;
}

QWidget* CDlgStationMeasuring::GetControl(int id) const
{
    return findChild<QWidget*>(QString::number(id));
}

// To be called once from the derived OnInitDialog. The address of rows is kept, so the rows must
// stay in place while the dialog receives events.
void CDlgStationMeasuring::BuildRows(QVBoxLayout* layout, TKaListHeader<KaVemoMathMeasurement>& rows, int minUsed)
{
    m_rows = &rows;
    m_minUsed = minUsed;
    m_list = new CFSParameterListCtrl(this);
    m_list->setObjectName(QString::number(IdList));
    layout->addWidget(m_list, 1);
    m_status = new CStaticEx(this);
    m_status->setObjectName(QString::number(IdStatus));
    m_status->SetBold(true);
    layout->addWidget(m_status);
    auto* buttons = new QHBoxLayout;
    m_compute = new QPushButton(QString::fromStdWString(KaVemoString(kStrCompute)), this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QString::fromStdWString(KaVemoString(kStrCancel)), this);
    // Same order as the buttons in the loop below, which takes the ids by index.
    const int ids[] = {IdCompute, IdOk, IdCancel};
    int i = 0;
    for (QPushButton* button : {m_compute, m_ok, cancel}) {
        button->setObjectName(QString::number(ids[i++]));
        // Otherwise Qt would let Enter in an edit field press one of these buttons, and OK could
        // take the station by accident.
        button->setAutoDefault(false);
    }
    buttons->addWidget(m_compute);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_compute, &QPushButton::clicked, this, [this] { OnCompute(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    m_status->SetWindowText(L"");
    // Comes after the list, status line and m_rows are set, since the handlers it connects use
    // them.
    StartHandOver();
    m_list->SetDeleteMode(2);
    m_list->SetSingleSelection(true);
    m_list->EnableInplaceEdit(0);
    m_list->SetMeasurementList(&rows);
    // Both start disabled: Notify enables the compute button by the number of used rows, and OK is
    // left to the derived class.
    m_ok->setEnabled(false);
    m_compute->setEnabled(false);
}

// Does not look at the event: each change counts the used rows afresh. With m_minUsed 2, one used
// row leaves the button disabled and a second enables it. OnCompute is called whatever the count,
// so the derived class must check it itself.
void CDlgStationMeasuring::Notify(KaNotifyEvent*)
{
    if (!m_compute || !m_rows)
        return;
    m_compute->setEnabled(KaControlPointRows::UsedCount(*m_rows) >= m_minUsed);
    if (FieldsRead())
        OnCompute();
}

void CDlgStationMeasuring::ShowStatus(std::uint32_t textId, std::uint32_t colour)
{
    ShowStatus(KaVemoString(textId), colour);
}

void CDlgStationMeasuring::ShowStatus(const std::wstring& text, std::uint32_t colour)
{
    // Kept beside the control so that GetStatusText can tell which message is showing.
    m_statusText = text;
    m_status->SetTextColor(colour);
    m_status->SetWindowText(m_statusText);
}

void CDlgStationMeasuring::ClearStatus()
{
    m_statusText.clear();
    m_status->SetWindowText(m_statusText);
}

void CDlgStationMeasuring::OnDataPacket()
{
    // Tested before anything is popped, so without rows the queue is left as it is.
    if (!m_rows || m_rows->IsEmpty() || !m_instrument || !m_instrument->GetMeasurementCount())
        return;
    // One message takes at most one measurement, and the pointer frees it on each way out.
    std::unique_ptr<KaTheodolitMeasurement> measurement(PopMeasurement());
    // A field that cannot be read refuses the measurement (its message was shown). Kept queued, it would go
    // into the row after the one it was aimed at once the field is mended and the next one comes.
    if (!measurement || !ReadFieldsForMeasurement())
        return;
    KaVemoMathMeasurement* row = m_list->GetCurrentMeasurement();
    if (!row)
        return;
    // Looked up before the assignment, because changing the row can run Notify and a computation,
    // which touches the list.
    KaVemoMathMeasurement* next = m_list->GetNextMeasurement();
    // When the measurement does not fit, the selection stays on this row, so the same point can be
    // measured again.
    if (!AssignMeasurement(*row, measurement->Record())) {
        KaVemoMessageBox(kStrCannotCompute, kaplat::MessageBox::Ok);
        return;
    }
    m_list->SelectMeasurement(next);
}
