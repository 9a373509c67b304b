#pragma once
// The values one Trimble reply holds; a value is present only when its number could be read.

#include "drivers/common/VemoApi.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CTrimbleReply {
public:
    virtual ~CTrimbleReply() = default;

    // Zeroes the record, copies the values present (the horizontal reading by the record convention, a
    // point id as number or name) and sets their flags; returns 1 when there was one, else 0.
    int32_t Fill(MeasurementRecord& record) const;
    // Where the next record of the text begins when one follows this reply in it.
    std::optional<std::size_t> NextRecord() const { return m_next; }

protected:
    // Forgets every value read so far.
    void ClearValues() { *this = CTrimbleReply(); }
    // A value the reply holds that cannot be read (its unit unknown, its text no number): told with the text.
    void Unreadable(uint32_t field, std::string text)
    {
        m_unreadable |= field;
        if (m_unreadableText.empty())
            m_unreadableText = std::move(text);
    }
    // The field as a whole number of its kind (see InstrumentField.h); nothing for garbage.
    static std::optional<double> ReadNumber(std::string_view field);
    static std::optional<int32_t> ReadInteger(std::string_view field);

    std::optional<int32_t> m_pointNumber;
    std::optional<std::string> m_pointId; // an id that may hold letters
    std::optional<double> m_slopeDistance;
    std::optional<double> m_verticalAngle;   // radians, as read
    std::optional<double> m_horizontalAngle; // radians, as read
    std::optional<double> m_reflectorHeight;
    std::optional<double> m_instrumentHeight;
    std::optional<std::size_t> m_next;
    uint32_t m_unreadable = 0; // the value flags of the values that could not be read
    std::string m_unreadableText;
};
