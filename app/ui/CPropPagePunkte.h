#pragma once
// The points page: the project's control points. It shows no controls yet.

#include "app/project/CVirtualVemoProject.h"
#include "uikit/ETSLayoutPropertyPage.h"

class CKaVemoIpc;
class KaTheodolit;

class CPropPagePunkte : public ETSLayoutPropertyPage, public CVirtualVemoProject {
public:
    CPropPagePunkte();

    // Not owned; null while the sheet has handed none over.
    void SetTheodolit(KaTheodolit* instrument) { m_instrument = instrument; }
    KaTheodolit* GetTheodolit() const { return m_instrument; }

    // Not owned; may be null.
    void SetKaVemoIpc(CKaVemoIpc* ipc) { m_ipc = ipc; }
    CKaVemoIpc* GetKaVemoIpc() const { return m_ipc; }

private:
    KaTheodolit* m_instrument = nullptr;
    CKaVemoIpc* m_ipc = nullptr;
};
