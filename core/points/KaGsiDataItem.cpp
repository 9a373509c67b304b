#include "core/points/KaGsiDataItem.h"

#include "core/points/GsiLineItemizer.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t kDataStart = 7; // position 8 of a word
constexpr std::size_t kMaxData = 16;  // GSI-16

bool Digit(char c)
{
    return c >= '0' && c <= '9';
}

// The sign and data digits of a value word (positions 7 to its end) as a number; 0 when there is none.
double DataNumber(const std::string& word)
{
    if (word.size() <= 6)
        return 0;
    const std::string field = word.substr(6, 1 + kMaxData);
    const bool negative = field[0] == '-';
    double value = 0;
    for (std::size_t i = (field[0] == '+' || field[0] == '-') ? 1 : 0; i < field.size(); ++i) {
        if (!Digit(field[i]))
            break;
        value = value * 10 + (field[i] - '0');
    }
    return negative ? -value : value;
}

// Degrees as ddd.mmsss: degrees, minutes, seconds and tenths of a second.
double SexagesimalToRadian(double value)
{
    const double magnitude = std::fabs(value);
    const double degrees = std::floor(magnitude + 1e-9);
    const double rest = (magnitude - degrees) * 100;
    const double minutes = std::floor(rest + 1e-9);
    const double seconds = (rest - minutes) * 100;
    const double angle = (degrees + minutes / 60 + seconds / 3600) * M_PI / 180;
    return value < 0 ? -angle : angle;
}

} // namespace

KaGsiDataItem::KaGsiDataItem() = default;

KaGsiDataItem::KaGsiDataItem(const char* line)
{
    InterpretGSIMessage(line);
}

void KaGsiDataItem::InterpretGSIMessage(const char* line)
{
    if (!line)
        return;
    const GsiLineItemizer words(line);
    for (const std::string& word : words.Words())
        InterpretWord(word);
}

void KaGsiDataItem::InterpretWord(const std::string& word)
{
    if (word.empty() || word[0] == '?')
        return;
    if (word[0] == '@') {
        std::int32_t code = 0;
        for (std::size_t i = 2; i < 5 && i < word.size() && Digit(word[i]); ++i)
            code = code * 10 + (word[i] - '0');
        m_messageCode = code;
        m_flags |= BitMessage;
        return;
    }
    if (word.size() < 2 || !Digit(word[0]) || !Digit(word[1]))
        return;
    const int index = (word[0] - '0') * 10 + (word[1] - '0');
    if (index == 11) {
        const std::string field = word.size() > kDataStart ? word.substr(kDataStart, kMaxData) : std::string();
        const std::size_t first = field.find_first_not_of('0');
        m_name = first == std::string::npos ? std::string() : field.substr(first);
        std::uint64_t number = 0;
        for (char c : field) {
            if (Digit(c) && number <= std::uint64_t(std::numeric_limits<std::int32_t>::max()))
                number = number * 10 + std::uint64_t(c - '0');
        }
        // A number beyond 32 bits is no point number.
        m_number = number <= std::uint64_t(std::numeric_limits<std::int32_t>::max()) ? std::int32_t(number) : 0;
        m_flags |= BitPointId;
        return;
    }
    int bit = 0;
    switch (index) {
    case 21:
        bit = BitHorizontalAngle;
        break;
    case 22:
        bit = BitVerticalAngle;
        break;
    case 31:
        bit = BitSlopeDistance;
        break;
    case 81:
        bit = BitEasting;
        break;
    case 82:
        bit = BitNorthing;
        break;
    case 83:
        bit = BitHeight;
        break;
    default:
        return;
    }
    Slot* slot = SlotOf(bit);
    slot->value = DataNumber(word);
    slot->unit = word.size() > 5 && Digit(word[5]) ? word[5] - '0' : NotSet;
    m_flags |= bit;
}

KaGsiDataItem::Slot* KaGsiDataItem::SlotOf(int bit)
{
    return const_cast<Slot*>(static_cast<const KaGsiDataItem*>(this)->SlotOf(bit));
}

const KaGsiDataItem::Slot* KaGsiDataItem::SlotOf(int bit) const
{
    switch (bit) {
    case BitSlopeDistance:
        return &m_slots[0];
    case BitVerticalAngle:
        return &m_slots[1];
    case BitHorizontalAngle:
        return &m_slots[2];
    case BitEasting:
        return &m_slots[3];
    case BitNorthing:
        return &m_slots[4];
    case BitHeight:
        return &m_slots[5];
    default:
        return nullptr;
    }
}

bool KaGsiDataItem::GetDataAndUnit(double& value, eGsiUnit& unit, int bit) const
{
    const Slot* slot = SlotOf(bit);
    if (!slot || !(m_flags & bit))
        return false;
    value = slot->value;
    unit = static_cast<eGsiUnit>(slot->unit);
    return true;
}

double KaGsiDataItem::GetData(int bit, eKaUnit unit) const
{
    double d = 0;
    eGsiUnit gsi = NotSet;
    if ((bit != BitSlopeDistance && bit != BitEasting && bit != BitNorthing && bit != BitHeight) ||
        !GetDataAndUnit(d, gsi, bit))
        return 0;
    double metres = d;
    switch (gsi) {
    case Metre:
        metres = d / 1000;
        break;
    case Foot:
        metres = d / 1000 * 0.3048;
        break;
    case MetreTenthMm:
        metres = d / 10000;
        break;
    case FootTenThousandth:
        metres = d / 10000 * 0.3048;
        break;
    case MetreHundredthMm:
        metres = d / 100000;
        break;
    default:
        break;
    }
    ConvertUnit(&metres, KaUnitMeter, unit);
    return metres;
}

double KaGsiDataItem::GetData(int bit, eKaAngleUnit unit) const
{
    double d = 0;
    eGsiUnit gsi = NotSet;
    if ((bit != BitVerticalAngle && bit != BitHorizontalAngle) || !GetDataAndUnit(d, gsi, bit))
        return 0;
    double radian = d;
    switch (gsi) {
    case Gon:
        radian = d / 100000 * M_PI / 200;
        break;
    case Degree:
        radian = d / 100000 * M_PI / 180;
        break;
    case DegreeSexagesimal:
        radian = SexagesimalToRadian(d / 100000);
        break;
    case Mil:
        radian = d / 10000 * M_PI / 3200;
        break;
    default:
        break;
    }
    return ConvertAngle(radian, KaAngleRadian, unit);
}
