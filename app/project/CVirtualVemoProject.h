#pragma once
// Base of the main sheet's pages: the project they show, set by the sheet.

class CVemoProject;

class CVirtualVemoProject {
public:
    CVirtualVemoProject() = default;
    virtual ~CVirtualVemoProject() = default;

    // Not owned; null until the sheet sets it.
    void SetProject(CVemoProject* project) { m_project = project; }
    CVemoProject* GetProject() const { return m_project; }

private:
    CVemoProject* m_project = nullptr;
};
