/*
 * Collects points for a plane definition while the modal dialog is open. They arrive by two ways:
 * a data packet message of the instrument reaches WindowProc, which has the measurement page
 * evaluate it, and a coordinate from the endpoint calls OnReceivedCoord. Both end in
 * AddMeasuredPoint, which extends the point list and then refreshes the residuals. OnInitDialog
 * takes over the coordinate Link and the instrument's receiver, and the destructor gives them
 * back.
 */
#include "app/ui/points/CDlgDefineVemoSip.h"

#include "app/instrument/KaTheodolit.h"
#include "app/ui/measure/CPropPageMessung.h"
#include "app/ui/points/KaPlanesPageLogic.h"
#include "app/ui/text/KaVemoStrings.h"
#include "core/geometry/KaUnit.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "core/points/KaPointRWMask.h"
#include "vemotools/ipc/CKaVemoIpc.h"
#include "vemotools/ui/CCoordListCtrl.h"

#include <QDialogButtonBox>
#include <QPushButton>

CDlgDefineVemoSip::CDlgDefineVemoSip(QWidget* parent, KaPointList* points, KaPlaneList* planes, CKaVemoIpc* ipc,
                                     CPropPageMessung* measurement)
    : CDlgDefineSip(parent, 1)
    , m_points(points)
    , m_planes(planes)
    , m_measurement(measurement)
    , m_ipc(ipc)
{
    m_window = kaplat::Windows::Create([this](std::uint32_t message, kaplat::WParam wParam, kaplat::LParam lParam) {
        return WindowProc(message, wParam, lParam);
    });
}

CDlgDefineVemoSip::~CDlgDefineVemoSip()
{
    if (m_points)
        KaPlanesPageLogic::ClearUsedMarks(*m_points);
    // The flag is set only in OnInitDialog. If that never ran, m_previousCoordLink holds nothing
    // that was taken and must not be set at the endpoint.
    if (m_ipc && m_linkTaken)
        m_ipc->SetRcvCoordLink(m_previousCoordLink);
    // The receiver is given back before the window goes, or the instrument could still post to a
    // destroyed handle.
    m_receiver.Restore();
    kaplat::Windows::Destroy(m_window);
}

bool CDlgDefineVemoSip::OnInitDialog()
{
    CDlgDefineSip::OnInitDialog();
    // The project's lengths in metres, the deviations in millimetres, each column titled with its unit.
    if (CCoordListCtrl* list = GetPointsCtrl()) {
        for (int column : {KaPointRWX, KaPointRWY, KaPointRWZ})
            list->SetUnitFormat(column, KaUnitMeter, KaUnitMeter);
        list->SetUnitFormat(KaPointRWDs, KaUnitMeter, KaUnitMillimeter);
        list->DoInitialUpdate();
        list->OptimizeColumn(-1);
    }
    if (m_ipc) {
        m_previousCoordLink = m_ipc->SetRcvCoordLink(Link(this, &CDlgDefineVemoSip::OnReceivedCoord));
        m_linkTaken = true;
    }
    m_receiver.Take(m_measurement ? m_measurement->GetTheodolit() : nullptr, m_window);
    // ALL beside OK and Cancel: the dialog is modal, the main window's buttons out of reach.
    if (auto* box = findChild<QDialogButtonBox*>()) {
        auto* all = box->addButton(QString::fromStdWString(KaVemoString(kStrMeasureAll)), QDialogButtonBox::ActionRole);
        all->setObjectName(QString::number(IdMeasureAll));
        // The state is set once, when the dialog opens, while a click asks the page for its
        // instrument again.
        all->setEnabled(m_measurement && m_measurement->GetTheodolit());
        connect(all, &QPushButton::clicked, this, [this] {
            if (KaTheodolit* instrument = m_measurement ? m_measurement->GetTheodolit() : nullptr)
                instrument->TriggerMeasurement(KaTheodolit::MeasureAll);
        });
    }
    return true;
}

kaplat::LParam CDlgDefineVemoSip::WindowProc(std::uint32_t message, kaplat::WParam, kaplat::LParam)
{
    KaTheodolit* instrument = m_measurement ? m_measurement->GetTheodolit() : nullptr;
    // The message number comes from the instrument, so it is compared at run time; other messages
    // are ignored.
    if (instrument && message == instrument->GetDataPacketMessage()) {
        KaPoint point(0, 0, 0, 0);
        // A measurement the page cannot evaluate adds no point.
        if (m_measurement->EvaluateMeasurement(point))
            AddMeasuredPoint(point);
    }
    return 0;
}

std::int32_t CDlgDefineVemoSip::OnReceivedCoord(void*)
{
    if (const KaPoint* point = m_ipc ? m_ipc->GetReceivedCoord() : nullptr)
        AddMeasuredPoint(*point);
    return 0;
}

void CDlgDefineVemoSip::AddMeasuredPoint(const KaPoint& point)
{
    if (!m_points)
        return;
    // The point goes in first, so that the residuals are refreshed from the extended list.
    KaPlanesPageLogic::AddMeasuredPoint(point, *m_points);
    UpdateResiduals();
}

int DoDefineVemoSip(QWidget* parent, KaPointList* points, KaPlaneList* planes, CKaVemoIpc* ipc,
                    CPropPageMessung* measurement)
{
    CDlgDefineVemoSip dialog(parent, points, planes, ipc, measurement);
    return dialog.DoModal();
}
