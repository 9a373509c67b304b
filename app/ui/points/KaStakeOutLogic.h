#pragma once
// The stake-out page's logic without its window: the values towards a target with the pointing command to
// the instrument, the check measurement that compares a measured point with the target, and the filling of
// the stake-out list from the project. Lengths in metres, angles in gon. User-interface thread only.

#include "app/ui/measure/KaPointingValues.h"

class KaPoint;
class KaPointList;
class KaTheodolit;

class KaStakeOutLogic {
public:
    // What a check measurement came to.
    enum Check : int {
        CheckNotOriented,   // nothing taken from the queue
        CheckQueueEmpty,
        CheckInstrumentError, // a long beep, nothing computed
        CheckMissingValues,   // message 123
        CheckNoTarget,        // computed, but no target to compare with
        CheckCompared,        // differences stored on the target
    };
    // Point flag bits that make a project point a stake-out candidate: selected (1) or active (4).
    static constexpr unsigned kFlagSelected = 1;
    static constexpr unsigned kFlagActive = 4;

    // Not owned; may be null (no target values, no measurements).
    explicit KaStakeOutLogic(KaTheodolit* instrument) : m_instrument(instrument) {}
    void SetTheodolit(KaTheodolit* instrument) { m_instrument = instrument; }

    // Computes the values towards target and turns the instrument there: false, nothing sent, while the
    // instrument is not oriented.
    bool SetTarget(const KaPoint& target);
    const KaPointingValues& GetTargetValues() const { return m_values; }

    // Takes the oldest measurement and, with target (may be null), stores dx, dy, dz = measured − target on
    // it. The measurement is freed in every case.
    Check CheckMeasurement(KaPoint* target, double reflectorHeight, double longitudinalOffset);
    double GetDx() const { return m_dx; }
    double GetDy() const { return m_dy; }
    double GetDz() const { return m_dz; }

    // Replaces the points of stakeOut by copies of the project's selected or active points; one change is
    // announced.
    static void TakeControlPoints(const KaPointList& project, KaPointList& stakeOut);

private:
    KaTheodolit* m_instrument;
    KaPointingValues m_values;
    double m_dx = 0, m_dy = 0, m_dz = 0;
};
