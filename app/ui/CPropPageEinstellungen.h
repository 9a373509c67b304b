#pragma once
// The settings page: driver, serial port and options. It shows no controls yet.

#include "uikit/ETSLayoutPropertyPage.h"

class KaTheodolit;
class KaVemoAppSettings;

class CPropPageEinstellungen : public ETSLayoutPropertyPage {
public:
    CPropPageEinstellungen();

    // Not owned.
    void SetSettings(KaVemoAppSettings* settings) { m_settings = settings; }
    KaVemoAppSettings* GetSettings() const { return m_settings; }

    // Not owned; null while the sheet has handed none over.
    void SetTheodolit(KaTheodolit* instrument) { m_instrument = instrument; }
    KaTheodolit* GetTheodolit() const { return m_instrument; }

private:
    KaVemoAppSettings* m_settings = nullptr;
    KaTheodolit* m_instrument = nullptr;
};
