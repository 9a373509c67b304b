#pragma once
// The values one Trimble reply holds; a value is present only when its number could be read.

#include "drivers/common/VemoApi.h"

#include <cstdint>
#include <optional>
#include <string_view>

class CTrimbleReply {
public:
    virtual ~CTrimbleReply() = default;

    // Zeroes the record, copies the values present (the horizontal reading by the record convention) and
    // sets their flags; returns 1 when there was one, else 0.
    int32_t Fill(MeasurementRecord& record) const;

protected:
    // The number at the start of the text, blanks before it skipped; nothing when no finite number is there.
    static std::optional<double> ReadNumber(std::string_view text);
    static std::optional<int32_t> ReadInteger(std::string_view text);

    std::optional<int32_t> m_pointNumber;
    std::optional<double> m_slopeDistance;
    std::optional<double> m_verticalAngle;   // radians, as read
    std::optional<double> m_horizontalAngle; // radians, as read
    std::optional<double> m_reflectorHeight;
    std::optional<double> m_instrumentHeight;
};
