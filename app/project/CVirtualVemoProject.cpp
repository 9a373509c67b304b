/*
 * Lets pages ask for project data without testing whether a project is set. Each getter forwards
 * to the project or, without one, gives a neutral answer: null for a list, 0 for a count, kMetres
 * for the length unit.
 */
#include "app/project/CVirtualVemoProject.h"

#include "app/project/CVemoProject.h"

namespace {

constexpr int kMetres = 3;

} // namespace

KaPointList* CVirtualVemoProject::GetPointList() const
{
    return m_project ? m_project->GetPointList() : nullptr;
}

CVemoStandpunktList* CVirtualVemoProject::GetStationList() const
{
    return m_project ? m_project->GetStationList() : nullptr;
}

KaPlaneList* CVirtualVemoProject::GetPlaneList() const
{
    return m_project ? m_project->GetPlaneList() : nullptr;
}

int CVirtualVemoProject::GetPointCount() const
{
    // Only the project is tested; its list must exist.
    return m_project ? m_project->GetPointList()->Count() : 0;
}

int CVirtualVemoProject::GetStationCount() const
{
    return m_project ? m_project->GetStationList()->Count() : 0;
}

int CVirtualVemoProject::GetPlaneCount() const
{
    return m_project ? m_project->GetPlaneList()->Count() : 0;
}

int CVirtualVemoProject::GetLengthUnit() const
{
    return m_project ? m_project->GetLengthUnit() : kMetres;
}
