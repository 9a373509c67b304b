#include "KaAlphaNumericId.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <map>
#include <mutex>
#include <string_view>

namespace {

constexpr std::int64_t kFirstOffset = 1000;
constexpr std::int64_t kOffsetStep = 1000;

template <class Text>
class OffsetTable {
public:
    std::int64_t Offset(const Text& letters)
    {
        std::lock_guard lock(m_mutex);
        const auto [entry, added] = m_offsets.try_emplace(letters, m_next);
        if (added)
            m_next += kOffsetStep;
        return entry->second;
    }

    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_offsets.clear();
        m_next = kFirstOffset;
    }

private:
    std::mutex m_mutex;
    std::map<Text, std::int64_t> m_offsets;
    std::int64_t m_next = kFirstOffset;
};

OffsetTable<std::string>& NarrowTable()
{
    static OffsetTable<std::string> table;
    return table;
}

OffsetTable<std::wstring>& WideTable()
{
    static OffsetTable<std::wstring> table;
    return table;
}

// A run of decimal digits as atoi reads it; a value beyond the int range gives INT_MAX.
int DigitValue(std::string_view digits)
{
    int value = 0;
    if (digits.empty())
        return 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return result.ec == std::errc::result_out_of_range ? INT_MAX : value;
}

template <class Char>
int IdOf(std::basic_string_view<Char> text, OffsetTable<std::basic_string<Char>>& table)
{
    std::string digits;
    std::basic_string<Char> letters;
    for (const Char c : text) {
        if (c >= Char('0') && c <= Char('9'))
            digits += static_cast<char>(c);
        else
            letters += c;
    }
    const int number = DigitValue(digits);
    if (letters.empty())
        return number;
    // A sum beyond the int range wraps around as 32-bit arithmetic does.
    return static_cast<int>(static_cast<std::int64_t>(number) + table.Offset(letters));
}

} // namespace

int GetIdFromAlphaNumericString(const char* text)
{
    return text ? IdOf(std::string_view(text), NarrowTable()) : 0;
}

int GetIdFromAlphaNumericString(const std::wstring& text) { return IdOf(std::wstring_view(text), WideTable()); }

void ResetAlphaNumericIdTables()
{
    NarrowTable().Clear();
    WideTable().Clear();
}
