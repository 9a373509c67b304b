#pragma once
// The station wizard "Standpunkt-Assistent": defines a local coordinate system. The local-system page picks
// the x-axis method, the define page takes the station, and one of the two measuring pages orients it (x-axis
// origin at the station, or a free x-axis from two points), optionally with a height reference point. Runs
// modally; the station page then takes the result (KaStpWizardState). User-interface thread only.

#include "app/ui/wizard/KaStpWizardState.h"

#include <QWizard>

class CKaVemoIpc;
class CPropPageWizStpBase;
class CPropPageWizStpDefine;
class CPropPageWizStpLocalSys;
class CPropPageWizStpSetXAxis;
class CPropPageWizStpSetXAxisFree;
class CVemoProject;
class KaTheodolit;

class CDlgStpWizard : public QWizard {
public:
    // None of them is owned; each may be null. A null parent takes the main window.
    CDlgStpWizard(QWidget* parent, KaTheodolit* instrument, CVemoProject* project, CKaVemoIpc* ipc);
    ~CDlgStpWizard() override;

    // Runs the wizard: QDialog::Accepted when finished. A project with a local system asks first; No
    // cancels.
    int DoModal();

    KaStpWizardState& State() { return m_state; }
    KaTheodolit* GetTheodolit() const { return m_instrument; }
    CVemoProject* GetProject() const { return m_project; }
    CKaVemoIpc* GetIpc() const { return m_ipc; }
    CPropPageWizStpBase* GetPageById(int id) const;
    // The laser button of the measuring pages: the main sheet's laser, or the instrument's without one.
    void SetLaserState(bool on);
    // False when the project holds a local system and the user does not want to go on.
    bool ConfirmNewLocalSystem();

    int nextId() const override;

private:
    void OnCurrentIdChanged(int id);

    KaTheodolit* m_instrument;
    CVemoProject* m_project;
    CKaVemoIpc* m_ipc;
    KaStpWizardState m_state;
    CPropPageWizStpBase* m_active = nullptr;
    bool m_running = false;
};
