#include "drivers/leica/CGeoComInterpreter.h"
#include "core/util/KaNumberText.h"

#include <algorithm>
#include <string_view>

namespace {

int16_t LowBits(const std::string& text)
{
    return static_cast<int16_t>(static_cast<uint16_t>(KaAtoi(text.c_str())));
}

// The first token ends at any of LF, CR, tab, comma or blank, which are also skipped before it; the later
// ones end at a comma only, so a trailing CR LF stays in the last. Empty tokens are skipped.
std::vector<std::string> Tokens(std::string_view text)
{
    std::vector<std::string> tokens;
    constexpr std::string_view firstDelimiters = "\n\r\t, ";
    std::size_t start = text.find_first_not_of(firstDelimiters);
    if (start == std::string_view::npos)
        return tokens;
    std::size_t end = std::min(text.find_first_of(firstDelimiters, start), text.size());
    tokens.emplace_back(text.substr(start, end - start));
    while (end < text.size()) {
        start = text.find_first_not_of(',', end + 1);
        if (start == std::string_view::npos)
            break;
        end = std::min(text.find(',', start), text.size());
        tokens.emplace_back(text.substr(start, end - start));
    }
    return tokens;
}

} // namespace

bool CGeoComInterpreter::Parse(const char* text)
{
    m_communicationCode = 0;
    m_rpcCode = 0;
    m_transactionId = 0;
    m_valid = false;
    m_values.clear();
    if (!text)
        return false;

    std::size_t colonToken = 0;
    const std::vector<std::string> tokens = Tokens(text);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::size_t colon = tokens[i].find(':');
        if (colon == std::string::npos) {
            m_values.push_back(tokens[i]);
            continue;
        }
        m_values.push_back(tokens[i].substr(0, colon));
        m_values.push_back(tokens[i].substr(colon + 1));
        colonToken = i + 1;
    }
    if (m_values.size() < 4)
        return false;

    std::size_t header = 0; // entries before the values
    if (m_values[0] == "%R1P") {
        m_communicationCode = LowBits(m_values[1]);
        if (colonToken > 2) {
            m_transactionId = KaAtoi(m_values[2].c_str());
            m_rpcCode = LowBits(m_values[3]);
            header = 4;
        } else {
            m_rpcCode = LowBits(m_values[2]);
            header = 3;
        }
    } else if (m_values[0] == "%N1") {
        const auto reply = std::find(m_values.begin(), m_values.end(), "%R1P");
        const std::size_t k = static_cast<std::size_t>(reply - m_values.begin());
        if (reply == m_values.end() || k + 3 >= m_values.size())
            return false;
        m_communicationCode = LowBits(m_values[k + 1]);
        m_transactionId = KaAtoi(m_values[k + 2].c_str());
        m_rpcCode = LowBits(m_values[k + 3]);
        header = k + 4;
    } else {
        return false;
    }
    m_values.erase(m_values.begin(), m_values.begin() + static_cast<std::ptrdiff_t>(header));
    m_valid = true;
    return true;
}
