#include "core/points/GsiLineItemizer.h"

#include <algorithm>

namespace {

bool StartsWord(char c)
{
    return (c >= '0' && c <= '9') || c == '?' || c == '@' || c == '!';
}

bool EndsWord(char c)
{
    return c == ' ' || c == '*';
}

// A word's end is looked for from this character of the word on (its 16th), past the data of a GSI-8 word.
constexpr std::size_t kWordEndFrom = 15;

} // namespace

GsiLineItemizer::GsiLineItemizer(std::string_view line)
{
    line = line.substr(0, std::min(line.size(), MaxLine));
    line = line.substr(0, std::min(line.find_first_of("\r\n"), line.size()));
    std::size_t at = 0;
    bool first = true;
    while (at < line.size()) {
        while (at < line.size() && !StartsWord(line[at]))
            ++at;
        if (at >= line.size())
            break;
        if (first && line[at] == '!') {
            m_words.emplace_back(line.substr(at));
            break;
        }
        std::size_t end = first ? at : std::min(at + kWordEndFrom, line.size());
        while (end < line.size() && !EndsWord(line[end]))
            ++end;
        m_words.emplace_back(line.substr(at, end - at));
        at = end + 1;
        first = false;
    }
}
