#pragma once
// "Theodoliten Test": tries the instrument link. The terminal shows every byte received and every text
// sent to the instrument (as it went out), the list the measurements the driver decoded. While open the dialog is the receiver of
// the measurements; it gives that role back when it closes. User-interface thread only.

#include "app/instrument/KaTheodolitMeasurement.h"
#include "core/objects/TKaListHeader.h"
#include "platform/Windows.h"
#include "uikit/ETSLayoutDialog.h"

#include <string>

class CTerminalRichEdit;
class CVemoMeasurementListCtrl;
class KaTheodolit;
class QCheckBox;
class QPushButton;

class CDlgVemoTest : public ETSLayoutDialog {
public:
    enum ControlId : int {
        IdClose = 1,
        IdClear = 1001,
        IdReset = 1003,
        IdRec = 1016,
        IdLaser = 1021,
        IdDist = 1053,
        IdList = 1088,
        IdAll = 1127,
        IdSave = 1211,
        IdTerminal = 1256,
    };

    // The instrument is not owned and must outlive the dialog.
    CDlgVemoTest(QWidget* parent, KaTheodolit* instrument);
    ~CDlgVemoTest() override;

    CTerminalRichEdit* GetTerminal() const { return m_terminal; }
    TKaListHeader<KaTheodolitMeasurement>& GetMeasurementList() { return m_measurements; }

    // withCtrl: shows the characters 1 to 255 instead of sending.
    void OnAll(bool withCtrl);
    void OnDist();
    void OnRec();
    void OnLaser();
    void OnReset();
    void OnClear();
    void OnSave();
    // Writes the terminal's text over the file (see kaplat::AsideFile); false, with the reason in problem (in the
    // program's language), when it cannot be written.
    bool SaveTo(const std::wstring& path, std::string* problem = nullptr) const;

protected:
    bool OnInitDialog() override;
    void done(int result) override;

private:
    void OnDataPacket();
    void Release();

    KaTheodolit* m_instrument;
    TKaListHeader<KaTheodolitMeasurement> m_measurements;
    kaplat::WindowHandle m_previousReceiver = nullptr;
    kaplat::WindowHandle m_window = nullptr;
    bool m_receiving = false;
    CTerminalRichEdit* m_terminal = nullptr;
    CVemoMeasurementListCtrl* m_list = nullptr;
    QCheckBox* m_laser = nullptr;
};
