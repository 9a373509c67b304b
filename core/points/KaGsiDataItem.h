#pragma once
// One GSI line of a Leica instrument decoded: point number and name (word 11), horizontal and vertical angle
// (21, 22), slope distance (31), easting, northing and height (81, 82, 83), and the code of an instrument
// message ("@" word). Each value keeps the unit digit of its word until it is asked for in a unit.

#include "core/KasoExport.h"
#include "core/geometry/KaUnit.h"

#include <cstdint>
#include <string>

class KASO_API KaGsiDataItem {
public:
    // Flag bits: the words that were decoded.
    enum Bit : int {
        BitPointId = 1,
        BitVerticalAngle = 2,
        BitHorizontalAngle = 4,
        BitSlopeDistance = 8,
        BitEasting = 16,
        BitNorthing = 32,
        BitHeight = 64,
        BitMessage = 1024,
    };
    // The unit digit of a word; NotSet before a word was read.
    enum eGsiUnit : int {
        Metre = 0,          // last digit 1 mm
        Foot = 1,           // last digit 1/1000 ft
        Gon = 2,            // 5 decimals
        Degree = 3,         // 5 decimals
        DegreeSexagesimal = 4, // ddd.mmss with tenths of a second
        Mil = 5,            // 6400 to the circle, 4 decimals
        MetreTenthMm = 6,
        FootTenThousandth = 7,
        MetreHundredthMm = 8,
        NotSet = 100,
    };

    KaGsiDataItem();
    explicit KaGsiDataItem(const char* line);
    virtual ~KaGsiDataItem() = default;

    // Decodes the words of the line; words that occur again overwrite earlier ones, flags add up.
    void InterpretGSIMessage(const char* line);

    // A length (bit 8, 16, 32 or 64) in the unit; 0 when its word was not read.
    double GetData(int bit, eKaUnit unit) const;
    // An angle (bit 2 or 4) in the unit; 0 when its word was not read.
    double GetData(int bit, eKaAngleUnit unit) const;

    int MaskData(int mask) const { return m_flags & mask; }
    bool IsAnyDataSet() const { return m_flags != 0; }
    bool IsErrorMessage() const { return (m_flags & BitMessage) != 0; }
    void AddBmData(int bits) { m_flags |= bits; }
    void SetBMData(int bits) { m_flags = bits; }

    const std::string& GetPointName() const { return m_name; }
    std::int32_t GetPointNumber() const { return m_number; }
    std::int32_t GetMessageCode() const { return m_messageCode; }

protected:
    // The raw data number and unit digit of the word of bit; false when it was not read or bit names no value.
    bool GetDataAndUnit(double& value, eGsiUnit& unit, int bit) const;

private:
    struct Slot {
        double value = 0;
        std::int32_t unit = NotSet;
    };
    // The slot of a value bit, null for any other.
    Slot* SlotOf(int bit);
    const Slot* SlotOf(int bit) const;
    void InterpretWord(const std::string& word);

    std::int32_t m_flags = 0;
    std::string m_name;
    std::int32_t m_number = 0;
    Slot m_slots[6]; // slope distance, vertical angle, horizontal angle, easting, northing, height
    std::int32_t m_messageCode = 0;
};
