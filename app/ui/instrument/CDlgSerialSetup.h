#pragma once
// "Schnittstellenkonfiguration": the port of the instrument and its line settings. After OK the caller takes
// the port name and the configuration. User-interface thread only.

#include "app/instrument/SerialConfig.h"
#include "uikit/ETSLayoutDialog.h"

#include <string>

class KaTheodolit;
class QComboBox;

class CDlgSerialSetup : public ETSLayoutDialog {
public:
    enum ControlId : int {
        IdStopBits = 1028,
        IdDataBits = 1033,
        IdBaudRate = 1039,
        IdHandshake = 1040,
        IdParity = 1041,
        IdPort = 1042,
    };

    // The instrument (not owned, may be null) tells which port is open; port and configuration are copied.
    CDlgSerialSetup(QWidget* parent, KaTheodolit* instrument, const std::wstring& portName, const SerialConfig& config);
    ~CDlgSerialSetup() override;

    // The device path of the chosen port.
    const std::wstring& GetPortName() const { return m_portName; }
    const SerialConfig& GetConfig() const { return m_config; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    QComboBox* AddList(int id, bool editable);

    SerialConfig m_config;
    std::wstring m_portName;
    KaTheodolit* m_instrument;
    QComboBox* m_handshake = nullptr;
    QComboBox* m_stopBits = nullptr;
    QComboBox* m_baudRate = nullptr;
    QComboBox* m_port = nullptr;
    QComboBox* m_parity = nullptr;
    QComboBox* m_dataBits = nullptr;
};
