#include "drivers/leica/CGsiWord.h"
#include "core/points/KaGsiWord.h"
#include "drivers/common/InstrumentField.h"

#include <limits>

namespace {

constexpr std::size_t kGsi8Length = 15;
constexpr std::size_t kGsi16Length = 23;
constexpr std::size_t kDataStart = 7;

// A group of data digits; nothing when it holds anything but digits.
std::optional<int64_t> ReadGroup(std::string_view group)
{
    return ReadInstrumentDigits(group);
}

} // namespace

CGsiWord::CGsiWord(std::string_view token)
{
    const bool trailingWhite = !token.empty() && IsWhiteSpace(token.back());
    if (token.size() == kGsi8Length || (token.size() == kGsi8Length + 1 && trailingWhite)) {
        m_text = token.substr(0, kGsi8Length);
        m_kind = kGsi8;
    } else if (token.size() == kGsi16Length || (token.size() == kGsi16Length + 1 && trailingWhite)) {
        m_text = token.substr(0, kGsi16Length);
        m_kind = kGsi16;
    }
}

int CGsiWord::GetWordIndex() const
{
    const std::optional<int64_t> index = IsValid() ? ReadGroup(std::string_view(m_text).substr(0, 2)) : std::nullopt;
    return index ? static_cast<int>(*index) : 0;
}

std::optional<double> CGsiWord::GetAngle() const
{
    return IsValid() ? KaGsiWord(m_text).Angle() : std::nullopt;
}

std::optional<double> CGsiWord::GetDistance() const
{
    return IsValid() ? KaGsiWord(m_text).Length() : std::nullopt;
}

std::string CGsiWord::GetCodeText() const
{
    if (!IsValid())
        return {};
    const std::size_t first = m_text.find_first_not_of('0', kDataStart);
    return first == std::string::npos ? std::string() : m_text.substr(first);
}

std::optional<int32_t> CGsiWord::GetPointNumber() const
{
    if (!IsValid())
        return std::nullopt;
    const std::optional<int64_t> number = ReadGroup(std::string_view(m_text).substr(kDataStart));
    if (!number || *number > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*number);
}

std::string CGsiWord::GetPointName() const
{
    if (!IsValid() || GetPointNumber())
        return {};
    return GetCodeText();
}
