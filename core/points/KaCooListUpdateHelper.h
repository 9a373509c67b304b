#pragma once
// Merges received points into a point list without overwriting stored coordinates unasked. Step 1 takes every
// received point that is new or lies within a tolerance of the stored point with its id, and sets the others
// aside as conflicts (with stored minus received in dx, dy, dz). Whoever resolves the conflicts sorts them into
// the mean, old-value and new-value lists; step 2 applies those decisions.
//
// The helper owns the points of its five lists, not the target. One thread uses it and its target.

#include "core/KasoExport.h"
#include "core/points/KaPointList.h"

class KASO_API KaCooListUpdateHelper {
public:
    KaCooListUpdateHelper() = default;
    explicit KaCooListUpdateHelper(KaPointList* target) : m_target(target) {}
    // The target pointer is shared; the five lists are copied.
    KaCooListUpdateHelper(const KaCooListUpdateHelper& other);
    KaCooListUpdateHelper& operator=(const KaCooListUpdateHelper& other);
    ~KaCooListUpdateHelper();

    void SetListToUpdate(KaPointList* target) { m_target = target; }
    KaPointList* GetListToUpdate() const { return m_target; }

    // The received points; step 1 empties it.
    KaPointList* GetUpdateList() { return &m_update; }
    // The conflicts of step 1; step 2 leaves it as it is.
    KaPointList* GetUpdateFailedList() { return &m_failed; }
    KaPointList* GetMediumList() { return &m_medium; }
    KaPointList* GetOldValueList() { return &m_oldValue; }
    KaPointList* GetNewValueList() { return &m_newValue; }

    // Takes the received points one by one: a new id is appended to the target; a point within tolerance
    // (metres, 3D distance) of the target point with its id replaces it, or with average set makes it their
    // mean; any other is a conflict. One change event on the update list and one on the target. Returns the
    // number of conflicts; -1, and nothing changed, without a target.
    int UpdateCooStep1(double tolerance, int average);
    // Applies the decisions: a mean-list point makes the target point the mean of both, a new-value point
    // replaces it, both with dx, dy, dz 0; points whose id the target lacks are dropped; the old-value list
    // changes nothing. The target ends in ascending id order, points of one id in the order they had. One
    // change event on the target. Returns 1; -1, and nothing changed, without a target.
    int UpdateCooStep2();

private:
    KaPointList* m_target = nullptr;
    KaPointList m_update;
    KaPointList m_failed;
    KaPointList m_medium;
    KaPointList m_oldValue;
    KaPointList m_newValue;
};
