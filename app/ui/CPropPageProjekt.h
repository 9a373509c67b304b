#pragma once
// The project page: the project file and the auto-save. It shows no controls yet.

#include "app/project/CVirtualVemoProject.h"
#include "uikit/ETSLayoutPropertyPage.h"

class KaVemoAppSettings;

class CPropPageProjekt : public ETSLayoutPropertyPage, public CVirtualVemoProject {
public:
    CPropPageProjekt();

    // Not owned.
    void SetSettings(KaVemoAppSettings* settings) { m_settings = settings; }
    KaVemoAppSettings* GetSettings() const { return m_settings; }

private:
    KaVemoAppSettings* m_settings = nullptr;
};
