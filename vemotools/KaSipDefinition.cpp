#include "vemotools/KaSipDefinition.h"

#include "core/geometry/KaPlane.h"
#include "core/geometry/KaPlaneList.h"
#include "core/objects/KaFilter.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"

namespace {

unsigned int IsActivePoint(const KaObject* object)
{
    const auto* point = dynamic_cast<const KaPoint*>(object);
    return point && point->IsFlagSet(KaSipDefinition::kFlagActive) ? 1u : 0u;
}

} // namespace

KaPlane* KaSipDefinition::FitActivePoints(KaPointList& points, KaPlaneList& planes, const std::wstring& name,
                                          KaCalcPlane& fit)
{
    fit.SetCooFilter(new KaTestFilter(&IsActivePoint));
    const bool fitted = fit.CalcPlaneFromFilteredPoints(&points, true, false);
    fit.SetCooFilter(nullptr);
    if (!fitted)
        return nullptr;
    KaPlane plane(fit.GetPlane());
    plane.SetId(planes.GetFreeId(1));
    plane.SetName(name.empty() ? L"Ebene " + std::to_wstring(plane.GetId()) : name);
    return planes.Add(plane);
}

std::wstring KaSipDefinition::StatusText(KaCalcPlane::eStatus status)
{
    switch (status) {
    case KaCalcPlane::StatusOk:
        return {};
    case KaCalcPlane::TooLessPoints:
        return L"Es müssen mindestens 3 Punkte für eine Ebene definiert werden.";
    case KaCalcPlane::BadPointDistrib:
        return L"Schlechte Punktverteilung: Alle Punkte auf einer Linie?";
    case KaCalcPlane::BadApproximate:
        break;
    }
    return L"Interner Fehler: Schlechte Startwerte";
}
