#pragma once
// The offline page: measurements read from a raw-data file. It shows no controls yet.

#include "app/project/CVirtualVemoProject.h"
#include "uikit/ETSLayoutPropertyPage.h"

class KaTheodolit;

class CPropPageOffline : public ETSLayoutPropertyPage, public CVirtualVemoProject {
public:
    CPropPageOffline();

    // Not owned; null while the sheet has handed none over.
    void SetTheodolit(KaTheodolit* instrument) { m_instrument = instrument; }
    KaTheodolit* GetTheodolit() const { return m_instrument; }

private:
    KaTheodolit* m_instrument = nullptr;
};
