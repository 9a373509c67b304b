#pragma once
// The measurement page: turns each measurement of the instrument into a point of the project. It shows no
// controls yet; it holds what the application reads and writes of it (the projection plane for the CAD
// plug-in's request, the reflector height the plug-in sends).

#include "app/project/CVirtualVemoProject.h"
#include "uikit/ETSLayoutPropertyPage.h"

class KaPlane;
class KaTheodolit;

class CPropPageMessung : public ETSLayoutPropertyPage, public CVirtualVemoProject {
public:
    CPropPageMessung();

    // Not owned; null while the sheet has handed none over.
    void SetTheodolit(KaTheodolit* instrument) { m_instrument = instrument; }
    KaTheodolit* GetTheodolit() const { return m_instrument; }

    // The plane the points are projected onto (not owned), null while projection is off.
    KaPlane* GetProjectionPlane() const { return m_projectionPlane; }
    void SetProjectionPlane(KaPlane* plane) { m_projectionPlane = plane; }
    // Reads the page's fields, takes the reflector height (metres) and shows the fields again.
    void SetReflectorHeight(double metres);
    double GetReflectorHeight() const { return m_reflectorHeight; }
    // True once the page was shown.
    bool IsInitialized() const { return m_initialized; }

    bool OnInitDialog() override;

private:
    KaTheodolit* m_instrument = nullptr;
    KaPlane* m_projectionPlane = nullptr;
    double m_reflectorHeight = 0;
    bool m_initialized = false;
};
