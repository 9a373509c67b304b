#pragma once
// The measuring steps of the station wizard's two x-axis pages, without their windows. Lengths in metres,
// angles in radian.
//
// KaStpXAxisSteps (x-axis origin at the station): step 0 takes a direction, which becomes the positive
// x-axis; step 1 takes full measurements to a height reference point.
// KaStpFreeXAxisSteps (free x-axis): step 0 the origin point, step 1 the direction point (the orientation and
// the station's position from them), step 2 the height reference point.

#include "app/ui/wizard/KaStpWizardState.h"
#include "drivers/common/VemoApi.h"

// What a measurement led to.
enum class KaStpOutcome {
    MissingValues, // the measurement lacks a value the step needs: nothing changed
    Failed,        // not computable: the step stays
    Finish,        // done: the page presses Finish
    NextStep,      // the step advanced
    Taken,         // taken, the step stays (a repeated height reference)
};

class KaStpXAxisSteps {
public:
    KaStpOutcome OnMeasurement(const MeasurementRecord& record, const DeviceInfo& device,
                               const KaStpWizardState& wizard, bool autoClose);
    // Stores the orientation and, with a height reference, lowers the station by the height offset.
    void Finish(KaStpWizardState& wizard) const;

    int GetStep() const { return m_step; }
    bool CanFinish() const { return m_canFinish; }
    bool IsHeightTaken() const { return m_heightTaken; }
    double GetAngle() const { return m_angle; }
    double GetHeightOffset() const { return m_heightOffset; }

private:
    int m_step = 0;
    bool m_canFinish = false;
    bool m_heightTaken = false;
    double m_angle = 0;
    double m_heightOffset = 0;
};

class KaStpFreeXAxisSteps {
public:
    // The page's fields.
    double reflectorHeight = 0;
    double shiftX = 0;
    double shiftY = 0;
    double shiftZ = 0;
    bool takeOrigin = false; // the measured origin becomes the local origin (moved by the shift)

    // Starts again at the origin point.
    void Reset();
    KaStpOutcome OnMeasurement(const MeasurementRecord& record, const DeviceInfo& device,
                               const KaStpWizardState& wizard, bool autoClose);
    // Stores the orientation; with takeOrigin the working station becomes the wizard's; with a height
    // reference the wizard's station takes the working station's height.
    void Finish(KaStpWizardState& wizard) const;

    int GetStep() const { return m_step; }
    bool CanFinish() const { return m_canFinish; }
    double GetAngle() const { return m_angle; }
    const CVemoStandpunkt& GetWorkingStation() const { return m_working; }

private:
    struct Sight {
        double hz = 0;
        double v = 0;
        double d = 0;
    };

    int m_step = 0;
    bool m_canFinish = false;
    Sight m_origin;
    Sight m_direction;
    double m_angle = 0;
    CVemoStandpunkt m_working;
};
