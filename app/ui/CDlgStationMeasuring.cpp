/*
 * Connects a measuring dialog to the instrument, the point list and the coordinate link. The
 * constructor creates the message window first; StartHandOver then takes the instrument's receiver
 * for it and registers the links. CloseWindow and the destructor undo this. Once m_closing is set,
 * late packets, coordinates and point changes are ignored until the deferred deletion takes place.
 */
#include "app/ui/CDlgStationMeasuring.h"

#include "app/instrument/KaTheodolit.h"
#include "core/points/KaPointList.h"
#include "vemotools/ipc/CKaVemoIpc.h"

CDlgStationMeasuring::CDlgStationMeasuring(QWidget* parent, KaPointList* points, KaTheodolit* instrument,
                                           CKaVemoIpc* ipc, bool modal)
    : ETSLayoutDialog(parent), m_points(points), m_instrument(instrument), m_ipc(ipc), m_modal(modal)
{
    m_window = kaplat::Windows::Create([this](std::uint32_t message, kaplat::WParam, kaplat::LParam) {
        if (m_instrument && message == m_instrument->GetDataPacketMessage() && !m_closing)
            OnDataPacket();
        return kaplat::LParam(0);
    });
}

CDlgStationMeasuring::~CDlgStationMeasuring()
{
    // The links that call into this object go first, and the receiver is released before the
    // window it was taken for is destroyed.
    m_pointObserver.RemoveFromNotifyParent();
    RemoveFromNotifyParent();
    m_coordLink.Release();
    m_receiver.Release();
    kaplat::Windows::Destroy(m_window);
    // The flag belongs to the caller and has to outlive the dialog.
    if (m_openFlag)
        *m_openFlag = 0;
}

void CDlgStationMeasuring::ShowModeless(int* openFlag)
{
    m_openFlag = openFlag;
    if (m_openFlag)
        *m_openFlag = 1;
    CreateWindow();
    show();
}

void CDlgStationMeasuring::StartHandOver()
{
    if (m_instrument) {
        m_receiver = TakeReceiver(*m_instrument, m_window);
        // Measurements still waiting from before would otherwise be popped as this dialog's own.
        m_instrument->DiscardMeasurements();
    }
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
    // A modal dialog is not deleted here; its links stay until the destructor runs.
    if (m_modal)
        return;
    m_closing = true;
    // Nothing reaches a dialog that is going.
    m_pointObserver.RemoveFromNotifyParent();
    m_coordLink.Release();
    m_receiver.Release();
    deleteLater();
}

KaTheodolitMeasurement* CDlgStationMeasuring::PopMeasurement()
{
    return m_instrument ? m_instrument->PopMeasurement() : nullptr;
}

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
    if (event && event->type == KaNotifyEvent::Destroyed) {
        // Handled without regard to m_closing, because m_points would dangle once the list is
        // gone.
        m_pointObserver.RemoveFromNotifyParent();
        m_points = nullptr;
        return 0;
    }
    if (!m_closing)
        SyncWithPoints();
    return 0;
}
