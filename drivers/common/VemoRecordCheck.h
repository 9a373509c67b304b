#pragma once
// The values a total station can measure at all: a slope distance that is finite, above 0 and within the
// reach of a total station, a zenith angle within one full turn, a horizontal reading that is finite and
// within one turn either way. A record keeps the values that can be and loses only the impossible ones,
// which stay in their fields for the message; a record left without any measured value is no measurement.
// The drivers check every record they fill; the program checks again what it gets.

#include "drivers/common/VemoApi.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

class VemoRecordCheck {
public:
    // Metres; long-range modes of total stations reach about 10 km.
    static constexpr double kMaxSlopeDistance = 20000.0;
    // Radians: one full turn, with room for the rounding of the stored convention.
    static constexpr double kTurn = 2 * std::numbers::pi;
    static constexpr double kTurnRounding = 1e-9;

    // The value flags of the record whose values are impossible; 0 when all it holds can be.
    static uint32_t ImpossibleFields(const MeasurementRecord& record)
    {
        uint32_t impossible = 0;
        if ((record.flags & vemo::kHasHz) && !IsHorizontalReading(vemo::kHzConventionOffset - record.hz))
            impossible |= vemo::kHasHz;
        if ((record.flags & vemo::kHasV) && !(record.v >= 0 && record.v <= kTurn))
            impossible |= vemo::kHasV;
        if ((record.flags & vemo::kHasSlopeDistance) &&
            !(record.slopeDistance > 0 && record.slopeDistance <= kMaxSlopeDistance))
            impossible |= vemo::kHasSlopeDistance;
        return impossible;
    }

    // Drops the impossible values of the record: their flags go, refusedFields names them (with the values
    // the driver refused already) and the record gets kRefused. A record left without a measured value keeps
    // nothing but kRefused (and kAnswersRequest when it had it). True when anything was refused.
    static bool Refuse(MeasurementRecord& record)
    {
        const uint32_t impossible = ImpossibleFields(record);
        if (impossible == 0 && !(record.flags & vemo::kRefused))
            return false;
        record.refusedFields |= impossible;
        record.flags = (record.flags & ~impossible) | vemo::kRefused;
        if (!(record.flags & vemo::kMeasuredValues))
            record.flags &= vemo::kRefused | vemo::kAnswersRequest;
        return true;
    }

    // Refuses a value the driver cannot read (a unit it does not know, a text that is no number): field joins
    // refusedFields, the record gets kRefused, and the text as sent goes to refusedText when that is still
    // empty (its visible ASCII characters, cut to fit).
    static void RefuseUnreadable(MeasurementRecord& record, uint32_t field, std::string_view sent)
    {
        record.flags = (record.flags & ~field) | vemo::kRefused;
        record.refusedFields |= field;
        if (record.refusedText[0] != '\0')
            return;
        std::size_t length = 0;
        for (const char c : sent) {
            if (length + 1 >= sizeof record.refusedText)
                break;
            record.refusedText[length++] = (c > ' ' && c < 127) || c == ' ' ? c : '?';
        }
        record.refusedText[length] = '\0';
    }

    // True when the record holds a measured value to make a point of.
    static bool HasMeasuredValue(const MeasurementRecord& record)
    {
        return (record.flags & vemo::kMeasuredValues) != 0;
    }

private:
    static bool IsHorizontalReading(double reading)
    {
        return std::isfinite(reading) && std::fabs(reading) <= kTurn + kTurnRounding;
    }
};
