#pragma once
// The station page: the project's stations. It shows no controls yet.

#include "app/project/CVirtualVemoProject.h"
#include "uikit/ETSLayoutPropertyPage.h"

class KaTheodolit;

class CPropPageStandpunkt : public ETSLayoutPropertyPage, public CVirtualVemoProject {
public:
    CPropPageStandpunkt();

    // Not owned; null while the sheet has handed none over.
    void SetTheodolit(KaTheodolit* instrument) { m_instrument = instrument; }
    KaTheodolit* GetTheodolit() const { return m_instrument; }

private:
    KaTheodolit* m_instrument = nullptr;
};
