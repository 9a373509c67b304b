#pragma once
// The data of one line of Leica GSI words: point number and name, angles, slope distance, coordinates
// and an instrument message, each with the unit the instrument gave it.

#include "core/KasoExport.h"
#include "core/geometry/KaUnit.h"
#include "core/points/KaGsiWord.h"

#include <cstdint>
#include <string>
#include <string_view>


class KASO_API KaGsiDataItem {
public:
    // Flag bits: which words the item holds.
    static constexpr int kPointNumber = 1;     // word 11, point number and name
    static constexpr int kVertical = 2;        // word 22, vertical angle
    static constexpr int kHorizontal = 4;      // word 21, horizontal angle
    static constexpr int kSlopeDistance = 8;   // word 31
    static constexpr int kEasting = 16;        // word 81, x
    static constexpr int kNorthing = 32;       // word 82, y
    static constexpr int kHeight = 64;         // word 83, z
    static constexpr int kMessage = 1024;      // a word starting with "@": an instrument message

    KaGsiDataItem();
    // An empty item, then InterpretGSIMessage(line); a null line leaves it empty.
    explicit KaGsiDataItem(const char* line);
    explicit KaGsiDataItem(std::string_view line);
    virtual ~KaGsiDataItem() = default;

    // Decodes the words of the line into the item: words met again overwrite the earlier values, the
    // flags add up. Words starting with "?" and words of other indices are passed over.
    void InterpretGSIMessage(const char* line);
    void InterpretGSIMessage(std::string_view line);

    // The value of the word of bit (one of the value bits 2 to 64): lengths in metres and angles in
    // radian, converted to unit with ConvertUnit (metres and radian both count as factor 1). 0 when the
    // item does not hold the word or bit is not one value bit.
    double GetData(int bit, eKaUnit unit) const;
    // The same converted from radian with ConvertAngle.
    double GetData(int bit, eKaAngleUnit unit) const;

    int MaskData(int mask) const { return m_flags & mask; }
    bool IsAnyDataSet() const { return m_flags != 0; }
    bool IsErrorMessage() const { return (m_flags & kMessage) != 0; }
    void AddBmData(int bits) { m_flags |= bits; }
    void SetBMData(int bits) { m_flags = bits; }

    // The data field of word 11 without its leading zeros, e.g. "A12" (8-bit, as the instrument sent it).
    const std::string& GetPointName() const { return m_pointName; }
    // The digits of that field as a number, e.g. 12 for "A12"; 0 without digits; a number beyond the
    // range of int is held as its largest value.
    std::int32_t GetPointNumber() const { return m_pointNumber; }
    // The same number as a point id; false, and id 0, when the digits make a number beyond the 32 bits of an id.
    bool GetPointId(std::uint32_t& id) const;
    // The value words whose data (after the sign) are not all digits, as value bits: such a word reads as its
    // leading digits, e.g. 0 for "81..00+00000000000abc00". A later word of the index that is a number clears it.
    int NotANumber() const { return m_notNumbers; }
    // The word of a bit of NotANumber as it stood; empty for any other bit.
    const std::string& WordNotANumber(int bit) const;
    // The number in characters 3 to 5 of the "@" word, e.g. 427 for "@W427".
    std::int32_t GetMessageCode() const { return m_messageCode; }

protected:
    // The data number d with its sign and the unit of the word of bit (2, 4, 8, 16, 32 or 64); false when
    // the item does not hold that word or bit is not one of these.
    bool GetDataAndUnit(double& value, eGsiUnit& unit, int bit) const;

private:
    struct Slot {
        double value = 0;
        eGsiUnit unit = GsiUnitNotSet;
        // The word, kept only when its data are no number.
        std::string notANumber;
    };
    static constexpr int kSlots = 6;

    void InterpretWord(std::string_view word);
    // The value of the slot in metres or radian.
    double BaseValue(int bit) const;

    std::int32_t m_flags = 0;
    std::string m_pointName;
    std::int32_t m_pointNumber = 0;
    // The point number's digits as a number, held at 2^32 when larger.
    std::uint64_t m_pointDigits = 0;
    int m_notNumbers = 0;
    // Slope distance, vertical angle, horizontal angle, easting, northing, height.
    Slot m_slots[kSlots];
    std::int32_t m_messageCode = 0;
};
