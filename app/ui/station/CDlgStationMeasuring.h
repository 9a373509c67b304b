#pragma once
// Base of the modeless station dialogs that measure to control points (free stationing, orientation): while
// the window exists it is the instrument's measurement receiver and receives the points picked in the CAD
// drawing, and it follows the project's points. The hand-over goes through tokens, so the dialog may close
// while a later window still holds either. A modeless dialog deletes itself after OK or Cancel and clears the
// opener's flag when it goes. User-interface thread only.

#include "app/ui/sheet/KaVemoHandOver.h"
#include "core/objects/KaObserver.h"
#include "core/objects/LinkHdl.h"
#include "platform/Windows.h"
#include "uikit/ETSLayoutDialog.h"

#include <cstdint>
#include <string>

class CFSParameterListCtrl;
class CKaVemoIpc;
class CStaticEx;
class KaVemoMathMeasurement;
class QPushButton;
class QVBoxLayout;
struct MeasurementRecord;
template <class T>
class TKaListHeader;
class KaPoint;
class KaPointList;
class KaTheodolit;
class KaTheodolitMeasurement;

class CDlgStationMeasuring : public ETSLayoutDialog, public KaObserver, public LinkHdl {
public:
    // Controls both dialogs have.
    enum CommonControlId : int { IdCompute = 4, IdList = 1091, IdStatus = 1141 };

    ~CDlgStationMeasuring() override;

    CFSParameterListCtrl* GetList() const { return m_list; }
    QWidget* GetControl(int id) const;
    const std::wstring& GetStatusText() const { return m_statusText; }
    virtual void OnCompute() = 0;
    // The rows' events: enables "Berechnen" from minUsed used rows and computes.
    void Notify(KaNotifyEvent* event) override;

    // Sets *openFlag to 1 (0 again when the dialog goes), builds the window and shows it.
    void ShowModeless(int* openFlag);
    // The handle the instrument posts its data packet messages to.
    kaplat::WindowHandle GetReceiverHandle() const { return m_window; }

    // The IPC endpoint's Link: a point picked in the CAD drawing.
    std::int32_t OnReceivedCoordLink(void* argument);

protected:
    // None of them is owned; instrument and ipc may be null. Modeless unless modal.
    CDlgStationMeasuring(QWidget* parent, KaPointList* points, KaTheodolit* instrument, CKaVemoIpc* ipc, bool modal);

    // Takes the receiver (dropping what is queued), the received-coordinate Link and the point list's events.
    void StartHandOver();
    // Ends the dialog; a modeless one goes after the current event.
    void CloseWindow(int result);
    // The next queued measurement, which the caller then owns; null when the queue is empty.
    KaTheodolitMeasurement* PopMeasurement();
    bool IsModeless() const { return !m_modal; }

    // Below the dialog's fields: the list of rows, the status text and the buttons "Berechnen", OK and
    // "Abbrechen"; then takes the hand-over and follows the rows, with OK and "Berechnen" disabled.
    void BuildRows(QVBoxLayout* layout, TKaListHeader<KaVemoMathMeasurement>& rows, int minUsed);
    void ShowStatus(std::uint32_t textId, std::uint32_t colour);
    void ShowStatus(const std::wstring& text, std::uint32_t colour);
    void ClearStatus();
    // A data packet: the current row takes the next measurement, and the next row becomes current.
    void OnDataPacket();
    // Reads the fields before a measurement is taken; false refuses it: it is dropped.
    virtual bool ReadFieldsForMeasurement() { return true; }
    // True when every field reads, checked without a message: a change of the rows recomputes only then, so a
    // field being mended is told of once, by the action that needs it.
    virtual bool FieldsRead() { return true; }
    // False when the measurement lacks what the row needs.
    virtual bool AssignMeasurement(KaVemoMathMeasurement& row, const MeasurementRecord& record) = 0;
    virtual void OnReceivedCoord(const KaPoint& point) = 0;
    virtual void SyncWithPoints() = 0;

    CFSParameterListCtrl* m_list = nullptr;
    QPushButton* m_compute = nullptr;
    QPushButton* m_ok = nullptr;

    KaPointList* m_points;
    KaTheodolit* m_instrument;
    CKaVemoIpc* m_ipc;

private:
    std::int32_t OnPointsChanged(void*);

    bool m_modal;
    int* m_openFlag = nullptr;
    kaplat::WindowHandle m_window = nullptr;
    KaObserver m_pointObserver;
    KaReceiverToken m_receiver;
    KaCoordLinkToken m_coordLink;
    bool m_closing = false;
    TKaListHeader<KaVemoMathMeasurement>* m_rows = nullptr;
    int m_minUsed = 1;
    CStaticEx* m_status = nullptr;
    std::wstring m_statusText;
};
