#pragma once
// The plane definition dialog of the main program: defines a plane from the project's points. While it runs
// it receives the instrument's measurements (evaluated by the measurement page; its ALL button measures, as
// the main window's cannot be reached while it is open) and the points picked in CAD;
// each becomes a project point numbered from 10000 on and marked used. Closing it takes every point's "used"
// mark away and gives the receiver and the coordinate Link back. User-interface thread only.

#include "core/objects/Link.h"
#include "app/ui/sheet/KaReceiverTakeOver.h"
#include "core/objects/LinkHdl.h"
#include "platform/Windows.h"
#include "vemotools/ui/CDlgDefineSip.h"

#include <cstdint>

class CKaVemoIpc;
class CPropPageMessung;
class KaPoint;

class CDlgDefineVemoSip : public CDlgDefineSip, public LinkHdl {
public:
    // The button that measures ALL with the instrument while the dialog holds its measurements.
    enum : int { IdMeasureAll = 1127 };

    // Lists, endpoint and page are not owned and may be null; they must outlive the dialog.
    CDlgDefineVemoSip(QWidget* parent, KaPointList* points, KaPlaneList* planes, CKaVemoIpc* ipc,
                      CPropPageMessung* measurement);
    ~CDlgDefineVemoSip() override;

    KaPointList* GetPointList() override { return m_points; }
    KaPlaneList* GetPlaneList() override { return m_planes; }
    // The handle the instrument posts its data packet messages to while the dialog runs.
    kaplat::WindowHandle GetReceiverHandle() const { return m_window; }

    std::int32_t OnReceivedCoord(void* argument);
    void AddMeasuredPoint(const KaPoint& point);

protected:
    bool OnInitDialog() override;

private:
    kaplat::LParam WindowProc(std::uint32_t message, kaplat::WParam wParam, kaplat::LParam lParam);

    KaPointList* m_points;
    KaPlaneList* m_planes;
    Link m_previousCoordLink;
    CPropPageMessung* m_measurement;
    KaReceiverTakeOver m_receiver;
    CKaVemoIpc* m_ipc;
    kaplat::WindowHandle m_window = nullptr;
    bool m_linkTaken = false;
};

// Runs the dialog modally; ETSLayoutDialog::IdOk or IdCancel.
int DoDefineVemoSip(QWidget* parent, KaPointList* points, KaPlaneList* planes, CKaVemoIpc* ipc,
                    CPropPageMessung* measurement);
