#pragma once
// The main window of KaVemo: a property sheet with the program's pages, the instrument buttons (remote
// control, REC, DIST, ALL, laser) and the laser indicator in its bottom row. It follows the instrument's
// notifications to enable those buttons, confirms the end of the program, saves the project every few minutes
// when auto-save is on, and answers the window messages that reach it from the instrument driver and from
// other programs. User-interface thread only.

#include "app/ui/points/CPropPageAbsteckung.h"
#include "app/ui/points/CPropPageEbenen.h"
#include "app/ui/settings/CPropPageEinstellungen.h"
#include "app/ui/settings/CPropPageInfo.h"
#include "app/ui/measure/CPropPageMessung.h"
#include "app/ui/offline/CPropPageOffline.h"
#include "app/ui/settings/CPropPageProjekt.h"
#include "app/ui/points/CPropPagePunkte.h"
#include "app/ui/station/CPropPageStandpunkt.h"
#include "app/ui/sheet/KaAutoSaveCounter.h"
#include "core/objects/KaObserver.h"
#include "core/objects/LinkHdl.h"
#include "platform/Windows.h"
#include "uikit/ETSLayoutPropertySheet.h"

#include <QTimer>

#include <cstdint>
#include <string>

class CVemoProject;
class KaTheodolit;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;

class CPropSheetMain : public ETSLayoutPropertySheet, public KaObserver, public LinkHdl {
public:
    // Controls of the bottom row.
    enum ControlId : int {
        IdLaserIndicator = 32000,
        IdLaser = 32001,
        IdRec = 32002,
        IdDist = 32003,
        IdAll = 32004,
        IdRemoteControl = 32005,
    };

    // Project and instrument are not owned and must outlive the sheet.
    CPropSheetMain(const wchar_t* caption, CVemoProject* project, KaTheodolit* instrument, QWidget* parent = nullptr,
                   unsigned selectPage = 0);
    // The caption from the string table.
    CPropSheetMain(std::uint32_t captionId, CVemoProject* project, KaTheodolit* instrument, QWidget* parent = nullptr,
                   unsigned selectPage = 0);
    ~CPropSheetMain() override;

    CPropPageMessung* GetMessungPage() { return &m_messung; }
    CPropPageAbsteckung* GetAbsteckungPage() { return &m_absteckung; }
    CPropPagePunkte* GetPunktePage() { return &m_punkte; }
    CPropPageEbenen* GetEbenenPage() { return &m_ebenen; }
    CPropPageStandpunkt* GetStandpunktPage() { return &m_standpunkt; }
    // The handle by which the driver and other programs reach the sheet.
    kaplat::WindowHandle GetSafeHwnd() const { return m_window; }
    // A control of the bottom row by its id, null for none.
    QWidget* GetControl(int id) const;

    // Checks the laser box, switches the instrument's laser and keeps the state in the setting "Laser".
    void SetLaserState(bool on);
    // True when the program may end: asks "KaVemo wirklich beenden?" first when ask is set, then the project's
    // close prompt.
    bool ConfirmExit(bool ask);
    // The instrument's notifications: 0 enables the buttons by the driver's capabilities, 1 disables them,
    // 2 and 3 show the laser on and off.
    void Notify(KaNotifyEvent* event) override;
    // One minute of the auto-save timer.
    void OnAutoSaveTimer();

protected:
    void CreateControls(QHBoxLayout* bottomPane) override;
    bool OnInitDialog() override;
    bool PreTranslateMessage(QObject* receiver, QEvent* event) override;
    bool OnSysClose() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void AddPages();
    // The instrument buttons by the driver's capabilities while a port is open; off, saying why, without one.
    void EnableByCapabilities();
    kaplat::LParam OnWindowMessage(std::uint32_t message, kaplat::WParam wParam, kaplat::LParam lParam);
    void OnVemoOnlineSendPointFile();
    void OnLaser();
    // The link's failures go to the message window; the indicator shows the link's state.
    void OnLinkFault();
    void ShowIndicator();

    CVemoProject* m_project;
    KaTheodolit* m_instrument;
    std::wstring m_caption;
    CPropPageMessung m_messung;
    CPropPageOffline m_offline;
    CPropPageEbenen m_ebenen;
    CPropPageEinstellungen m_einstellungen;
    CPropPageProjekt m_projekt;
    CPropPagePunkte m_punkte;
    CPropPageAbsteckung m_absteckung;
    CPropPageStandpunkt m_standpunkt;
    CPropPageInfo m_info;
    QLabel* m_laserIndicator = nullptr;
    QCheckBox* m_laser = nullptr;
    QPushButton* m_rec = nullptr;
    QPushButton* m_dist = nullptr;
    QPushButton* m_all = nullptr;
    QPushButton* m_remote = nullptr;
    QTimer m_autoSaveTimer;
    KaAutoSaveCounter m_autoSave;
    kaplat::WindowHandle m_window = nullptr;
    bool m_windowPassed = false;
    std::wstring m_linkFaultText; // the last failure told
};
