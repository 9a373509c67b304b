#pragma once
// The offline page: reads a raw-data file of the instrument through the loaded driver and lists its
// measurements. Its options menu also opens the manual measurement and the control-point selection dialogs.
// User-interface thread only.

#include "app/instrument/KaTheodolitMeasurement.h"
#include "app/project/CVirtualVemoProject.h"
#include "core/objects/TKaListHeader.h"
#include "core/util/KaVemoHelp.h"
#include "uikit/ETSLayoutPropertyPage.h"

class CVemoMeasurementListCtrl;
class KaTheodolit;
class QPushButton;
class QRadioButton;

class CPropPageOffline : public ETSLayoutPropertyPage, public CVirtualVemoProject {
public:
    enum ControlId : int {
        IdOptions = 1005,
        IdList = 1088,
        IdFile = 1097,
        IdInstrument = 1105,
        IdReadData = 1113,
        IdQuestion = 1118,
    };
    enum CommandId : int {
        IdClearList = 32773,
        IdSettings = 32776,
        IdManualMeasurement = 32800,
        IdSelectControlPoints = 32801,
    };

    CPropPageOffline();
    ~CPropPageOffline() override;

    // Not owned; null while the sheet has handed none over.
    void SetTheodolit(KaTheodolit* instrument) { m_instrument = instrument; }
    KaTheodolit* GetTheodolit() const { return m_instrument; }
    TKaListHeader<KaTheodolitMeasurement>& GetMeasurementList() { return m_measurements; }

    bool OnInitDialog() override;
    bool OnSetActive() override;

    // "Daten einlesen": with "Datei" checked asks for a file and reads it.
    void OnReadData();
    // Reads the file through the instrument's driver into the list.
    void ReadFile(const std::wstring& path);
    void OnOptions();
    void OnClearList();
    void OnManualMeasurement();
    void OnSelectControlPoints();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    KaVemoHelp m_help{10};
    TKaListHeader<KaTheodolitMeasurement> m_measurements;
    KaTheodolit* m_instrument = nullptr;
    QPushButton* m_options = nullptr;
    CVemoMeasurementListCtrl* m_list = nullptr;
    QRadioButton* m_file = nullptr;
};
