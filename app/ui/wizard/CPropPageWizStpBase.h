#pragma once
// Base of the station wizard's pages: a bold title, activation hooks the wizard calls whenever the page
// becomes or stops being the current one, and for the measuring pages the instrument's measurement receiver
// (taken while the page is current, through a token) with flashing step labels. User-interface thread only.

#include "app/ui/sheet/KaVemoHandOver.h"
#include "core/objects/LinkHdl.h"
#include "core/util/KaVemoHelp.h"
#include "drivers/common/VemoApi.h"
#include "platform/Windows.h"

#include <QTimer>
#include <QWizardPage>

#include <cstdint>
#include <set>

class CDlgStpWizard;
class CStaticEx;
class QCheckBox;
class QPushButton;
class QVBoxLayout;

class CPropPageWizStpBase : public QWizardPage, public LinkHdl {
public:
    static constexpr int IdTitle = 1142;

    // dialogId names the page (KaStpWizardState::Page) and its texts.
    CPropPageWizStpBase(CDlgStpWizard* wizard, int dialogId);
    ~CPropPageWizStpBase() override;

    int GetDialogId() const { return m_dialogId; }
    // The wizard's help chapter while a page is current.
    static constexpr KaVemoHelp::Chapter kHelpChapter = 15;

    // The page became the current one (the wizard's help chapter becomes current), or stops being it.
    void Activate();
    virtual void OnSetActive() {}
    virtual void OnKillActive() {}
    QWidget* GetControl(int id) const;

    int nextId() const override;
    // Finish (and Next) run the page's store; false keeps the page.
    bool validatePage() override;

protected:
    virtual bool OnWizardNext() { return true; }
    virtual bool OnWizardFinish() { return true; }
    // A measurement that reached the page, other than a bare error report.
    virtual void OnMeasurement(const MeasurementRecord&) {}

    // The page's own texts.
    QString Text(std::uint32_t control) const;
    CDlgStpWizard* Wizard() const { return m_wizard; }
    QVBoxLayout* Body() const { return m_body; }
    template <class W>
    W* Named(W* widget, int id)
    {
        widget->setObjectName(QString::number(id));
        return widget;
    }

    // Makes the page the measurement receiver, dropping what is queued; the token goes in StopReceiving.
    void StartReceiving();
    void StopReceiving();
    // The bottom row of a measuring page: the laser box (switching the laser) and REC (angles), DIST (no
    // function) and ALL (everything).
    void AddMeasureButtons(QCheckBox* laser, QPushButton* rec, QPushButton* dist, QPushButton* all);
    // The laser box shows the settings' laser state.
    void ShowLaserState(QCheckBox* laser);
    void SetFlashing(CStaticEx* label, bool flashing);
    void SetGrey(CStaticEx* label, bool grey);
    // Presses Finish for the user.
    void PressFinish();
    void Beep();

private:
    void OnDataPacket();
    void OnFlash();

    CDlgStpWizard* m_wizard;
    int m_dialogId;
    KaVemoHelp m_help{kHelpChapter};
    QVBoxLayout* m_body;
    kaplat::WindowHandle m_window = nullptr;
    KaReceiverToken m_receiver;
    std::set<CStaticEx*> m_flashing;
    QTimer m_flashTimer;
    bool m_flashOn = false;
};
