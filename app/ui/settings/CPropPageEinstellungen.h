#pragma once
// The settings page: the instrument's driver module, the serial port and its line settings, the driver's
// own configuration, the instrument test, the options auto-load, always on top and the measurement log, and
// the program's language (from the next start on).
// It follows the instrument's notifications to keep the driver information and its buttons current.
// User-interface thread only.

#include "app/ui/settings/KaLanguageChoice.h"
#include "core/objects/KaObserver.h"
#include "core/util/KaVemoHelp.h"
#include "uikit/ETSLayoutPropertyPage.h"

#include <memory>
#include <string>

class KaTheodolit;
class KaVemoAppSettings;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CPropPageEinstellungen : public ETSLayoutPropertyPage, public KaObserver {
public:
    enum ControlId : int {
        IdReset = 1003,
        IdTest = 1006,
        IdAlwaysOnTop = 1009,
        IdAutoLoad = 1010,
        IdPort = 1051,
        IdDriverInfo = 1054,
        IdConfigure = 1061,
        IdDriver = 1129,
        IdWriteLog = 1167,
        IdChooseLog = 1168,
        IdLogName = 1178,
        IdLanguage = 65510,
    };

    CPropPageEinstellungen();
    ~CPropPageEinstellungen() override;

    // Not owned.
    void SetSettings(KaVemoAppSettings* settings) { m_settings = settings; }
    KaVemoAppSettings* GetSettings() const { return m_settings; }

    // Not owned; null while the sheet has handed none over.
    void SetTheodolit(KaTheodolit* instrument) { m_instrument = instrument; }
    KaTheodolit* GetTheodolit() const { return m_instrument; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    // The driver's path and version text; the buttons enabled by driver and port.
    void UpdateDriverInfo();
    const std::wstring& GetDriverInfo() const { return m_driverInfo; }

    void OnChooseDriver();
    // Closes the port, runs the port setup and opens the port again, with the new settings after OK.
    void OnPortSetup();
    void OnConfigureDriver();
    void OnTest();
    void OnResetInstrument();
    void OnAutoLoad();
    void OnAlwaysOnTop();
    void OnWriteLogfile();
    void OnChooseLogfile();
    // The language of the list's entry index goes to the registry for the next start.
    void OnLanguage(int index);

    // The program folder written at every start under "Software\Dravenko\KASOPLANUM 10 V9", at most size - 1
    // characters; empty when it is not there.
    static std::wstring ReadKaVemoPath(std::size_t size = 260);

protected:
    void DoDataExchange(KaDataExchange& dx) override;
    void Notify(KaNotifyEvent* event) override;

private:
    void EnableLogControls(bool on);

    KaVemoHelp m_help{8};
    KaVemoAppSettings* m_settings = nullptr;
    KaTheodolit* m_instrument = nullptr;
    QCheckBox* m_writeLog = nullptr;
    QCheckBox* m_alwaysOnTop = nullptr;
    QCheckBox* m_autoLoad = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_configure = nullptr;
    QPushButton* m_port = nullptr;
    QPushButton* m_chooseLog = nullptr;
    QPlainTextEdit* m_driverInfoEdit = nullptr;
    QLineEdit* m_logNameEdit = nullptr;
    QComboBox* m_language = nullptr;
    std::unique_ptr<KaLanguageChoice> m_languages;
    std::wstring m_driverInfo;
    std::wstring m_logName;
};
