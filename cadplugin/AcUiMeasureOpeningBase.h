#pragma once
// What the measuring dialog of a door or window calls on the command that measures the opening: the measuring
// steps, the end, the label sequence and the hinge side. The door and window commands derive from it; the base
// does nothing.

#include "vemotools/ipc/KaVemoResult.h"
#include "vemotools/cad/KaCadPointTextTokenSequenz.h"

#include <cstdint>

class AcUiMeasureOpeningBase {
public:
    // Where the measured point lies in the opening (written by the dialog).
    enum PlacementMode : std::uint32_t {
        kCounterClockwiseJamb = 0,
        kMiddle = 1,
        kClockwiseJamb = 2,
        kBothJambs = 3, // two measured points give both jambs
    };
    // What the command measures now (written by the command, read by the dialog).
    enum MeasuringStep : std::uint32_t { kPosition = 0, kWidth = 1, kBottom = 2, kTop = 3 };

    AcUiMeasureOpeningBase() = default;
    AcUiMeasureOpeningBase(const AcUiMeasureOpeningBase&) = default;
    AcUiMeasureOpeningBase& operator=(const AcUiMeasureOpeningBase&) = default;
    virtual ~AcUiMeasureOpeningBase() = default;

    // The measuring steps and the end; each returns a KaVemoResult, the base KaVemoFailed.
    virtual int CmdMeasureObject() { return KaVemoFailed; }
    virtual int CmdMeasureWidth() { return KaVemoFailed; }
    virtual int CmdMeasureBottom() { return KaVemoFailed; }
    virtual int CmdMeasureTop() { return KaVemoFailed; }
    virtual int CmdEnd() { return KaVemoFailed; }
    // The opening's label sequence.
    virtual const KaCadPointTextTokenSequenz& StempelSequenz() const = 0;
    // Whether a door is hinged on the left; the base has no hinge.
    virtual bool DrawModeLeft() const { return false; }
    virtual void SetDrawModeLeft(bool /*left*/) {}

    std::uint32_t placementMode = kCounterClockwiseJamb;
    std::uint32_t measuringStep = kPosition;
};
