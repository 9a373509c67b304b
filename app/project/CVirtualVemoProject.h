#pragma once
// Base of the main sheet's pages: the project they show, set by the sheet, and its lists.

class CVemoProject;
class CVemoStandpunktList;
class KaPlaneList;
class KaPointList;

class CVirtualVemoProject {
public:
    CVirtualVemoProject() = default;
    virtual ~CVirtualVemoProject() = default;

    // Not owned; null until the sheet sets it.
    void SetProject(CVemoProject* project) { m_project = project; }
    CVemoProject* GetProject() const { return m_project; }

    // The project's lists; null without a project.
    KaPointList* GetPointList() const;
    CVemoStandpunktList* GetStationList() const;
    KaPlaneList* GetPlaneList() const;
    // The number of the list's entries; 0 without a project.
    int GetPointCount() const;
    int GetStationCount() const;
    int GetPlaneCount() const;
    // The project's length unit, an eKaUnit code (3, metres); metres without a project.
    int GetLengthUnit() const;

private:
    CVemoProject* m_project = nullptr;
};
