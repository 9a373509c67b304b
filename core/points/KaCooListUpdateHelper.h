#pragma once
// Merges received points into a target point list: points that agree with the stored ones (or are new)
// go in at once, the others wait as conflicts until the user has decided on each.

#include "core/KasoExport.h"
#include "core/points/KaPointList.h"

class KASO_API KaCooListUpdateHelper {
public:
    // No target.
    KaCooListUpdateHelper();
    // target is not owned.
    explicit KaCooListUpdateHelper(KaPointList* target);
    // The target pointer and copies of the five lists.
    KaCooListUpdateHelper(const KaCooListUpdateHelper& other);
    KaCooListUpdateHelper& operator=(const KaCooListUpdateHelper& other);

    void SetListToUpdate(KaPointList* target) { m_target = target; }
    KaPointList* GetListToUpdate() const { return m_target; }

    // The received points; step 1 empties it.
    KaPointList* GetUpdateList() { return &m_update; }
    // The conflicts of step 1, each with stored minus received coordinates in dx, dy, dz.
    KaPointList* GetUpdateFailedList() { return &m_failed; }
    // The decisions for step 2: take the mean of stored and received, keep the stored point, take the
    // received one.
    KaPointList* GetMediumList() { return &m_medium; }
    KaPointList* GetOldValueList() { return &m_oldValue; }
    KaPointList* GetNewValueList() { return &m_newValue; }

    // Empties the update list into the target: a point whose id the target lacks is appended; one within
    // tolerance (metres, 3D) of the stored point of its id replaces it, or with mean non-zero averages
    // it; any other goes to the failed list. Target and update list send one change event each at the
    // end and nothing before. The number of conflicts, -1 without a target (nothing changes then).
    int UpdateCooStep1(double tolerance, int mean);
    // Applies the mean and new-value lists to the target points of their ids (points of ids the target
    // lacks are dropped) with dx, dy, dz 0, and empties both; the old-value list stays as it is. Then
    // orders the target by ascending id, keeping only the first point of each id; one change event on the
    // target. 1, or -1 without a target.
    int UpdateCooStep2();

private:
    KaPointList* m_target = nullptr;
    KaPointList m_update;
    KaPointList m_failed;
    KaPointList m_medium;
    KaPointList m_oldValue;
    KaPointList m_newValue;
};
