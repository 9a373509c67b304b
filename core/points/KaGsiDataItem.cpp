#include "core/points/KaGsiDataItem.h"

#include "core/geometry/KaUnit.h"
#include "core/points/GsiLineItemizer.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

namespace {

// Character positions in a word, counted from 0.
constexpr std::size_t kDataPosition = 7;
constexpr std::size_t kMessageCodePosition = 2;
constexpr std::size_t kMessageCodeLength = 3;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The words that carry a value, in the order of their slots.
struct ValueWord {
    int index;
    int bit;
};
constexpr ValueWord kValueWords[] = {
    {31, KaGsiDataItem::kSlopeDistance}, {22, KaGsiDataItem::kVertical}, {21, KaGsiDataItem::kHorizontal},
    {81, KaGsiDataItem::kEasting},       {82, KaGsiDataItem::kNorthing}, {83, KaGsiDataItem::kHeight},
};

// The slot of a value bit, -1 for any other bit.
int SlotOf(int bit)
{
    for (int slot = 0; slot < static_cast<int>(std::size(kValueWords)); ++slot) {
        if (kValueWords[slot].bit == bit)
            return slot;
    }
    return -1;
}

// The value bit of a word index, 0 for the indices that carry no value.
int BitOfIndex(int index)
{
    for (const ValueWord& word : kValueWords) {
        if (word.index == index)
            return word.bit;
    }
    return 0;
}

std::string_view Part(std::string_view word, std::size_t position, std::size_t length = std::string_view::npos)
{
    return position < word.size() ? word.substr(position, length) : std::string_view();
}

// The leading digits of text as a number.
double LeadingDigits(std::string_view text)
{
    double number = 0;
    for (std::size_t i = 0; i < text.size() && IsDigit(text[i]); ++i)
        number = number * 10 + (text[i] - '0');
    return number;
}

} // namespace

KaGsiDataItem::KaGsiDataItem() = default;

KaGsiDataItem::KaGsiDataItem(const char* line)
{
    if (line)
        InterpretGSIMessage(line);
}

KaGsiDataItem::KaGsiDataItem(std::string_view line) { InterpretGSIMessage(line); }

void KaGsiDataItem::InterpretGSIMessage(const char* line)
{
    if (line)
        InterpretGSIMessage(std::string_view(line));
}

void KaGsiDataItem::InterpretGSIMessage(std::string_view line)
{
    GsiLineItemizer words(line);
    while (const auto word = words.NextWord())
        InterpretWord(*word);
}

void KaGsiDataItem::InterpretWord(std::string_view word)
{
    if (word.empty() || word[0] == '?')
        return;
    if (word[0] == '@') {
        m_messageCode = static_cast<std::int32_t>(LeadingDigits(Part(word, kMessageCodePosition, kMessageCodeLength)));
        m_flags |= kMessage;
        return;
    }
    if (word.size() < 2 || !IsDigit(word[0]) || !IsDigit(word[1]))
        return;
    const int index = (word[0] - '0') * 10 + (word[1] - '0');
    if (index == 11) {
        const std::string_view data = Part(word, kDataPosition);
        const std::size_t first = data.find_first_not_of('0');
        m_pointName = first == std::string_view::npos ? std::string() : std::string(data.substr(first));
        constexpr std::uint64_t kBeyondId = std::uint64_t{1} << 32;
        std::uint64_t number = 0;
        for (const char c : data) {
            if (IsDigit(c))
                number = std::min(number * 10 + static_cast<std::uint64_t>(c - '0'), kBeyondId);
        }
        m_pointDigits = number;
        constexpr std::uint64_t kLargest = std::numeric_limits<std::int32_t>::max();
        m_pointNumber = static_cast<std::int32_t>(std::min(number, kLargest));
        m_flags |= kPointNumber;
        return;
    }
    const int bit = BitOfIndex(index);
    if (bit == 0)
        return;
    Slot& slot = m_slots[SlotOf(bit)];
    const KaGsiWord value(word);
    const std::optional<std::int64_t> number = value.Number();
    slot.value = number ? static_cast<double>(*number) : value.LeadingNumber();
    slot.unit = value.Unit();
    const std::string_view data = value.Data();
    if (!data.empty() && std::all_of(data.begin(), data.end(), IsDigit)) {
        slot.notANumber.clear();
        m_notNumbers &= ~bit;
    } else {
        slot.notANumber.assign(word);
        m_notNumbers |= bit;
    }
    m_flags |= bit;
}

bool KaGsiDataItem::GetPointId(std::uint32_t& id) const
{
    const bool fits = m_pointDigits <= std::numeric_limits<std::uint32_t>::max();
    id = fits ? static_cast<std::uint32_t>(m_pointDigits) : 0;
    return fits;
}

const std::string& KaGsiDataItem::WordNotANumber(int bit) const
{
    static const std::string none;
    const int slot = SlotOf(bit);
    return slot >= 0 ? m_slots[slot].notANumber : none;
}

bool KaGsiDataItem::GetDataAndUnit(double& value, eGsiUnit& unit, int bit) const
{
    const int slot = SlotOf(bit);
    if (slot < 0 || (m_flags & bit) == 0)
        return false;
    value = m_slots[slot].value;
    unit = m_slots[slot].unit;
    return true;
}

double KaGsiDataItem::BaseValue(int bit) const
{
    double value = 0;
    eGsiUnit unit = GsiUnitNotSet;
    return GetDataAndUnit(value, unit, bit) ? KaGsiWord::ToBase(value, unit) : 0;
}

double KaGsiDataItem::GetData(int bit, eKaUnit unit) const
{
    double value = BaseValue(bit);
    ConvertUnit(&value, KaUnitMeter, unit);
    return value;
}

double KaGsiDataItem::GetData(int bit, eKaAngleUnit unit) const
{
    return ConvertAngle(BaseValue(bit), KaAngleRadian, unit);
}
