#include "drivers/leica/CGeoComInterpreter.h"
#include "drivers/common/InstrumentField.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

// A return code keeps the low 16 bits of its number.
std::optional<int16_t> ReturnCode(const std::string& text)
{
    const std::optional<int32_t> code = ReadInstrumentInteger(text);
    if (!code)
        return std::nullopt;
    return static_cast<int16_t>(static_cast<uint16_t>(*code));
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

    // Where the codes and the transaction identifier stand; none for a reply without identifier.
    std::size_t communication = 0;
    std::optional<std::size_t> transaction;
    if (m_values[0] == "%R1P") {
        communication = 1;
        if (colonToken > 2)
            transaction = 2;
    } else if (m_values[0] == "%N1") {
        const auto reply = std::find(m_values.begin(), m_values.end(), "%R1P");
        const std::size_t k = static_cast<std::size_t>(reply - m_values.begin());
        if (reply == m_values.end() || k + 3 >= m_values.size())
            return false;
        communication = k + 1;
        transaction = k + 2;
    } else {
        return false;
    }
    const std::size_t rpc = transaction ? *transaction + 1 : communication + 1;
    const std::size_t header = rpc + 1; // entries before the values
    // A header field that is no whole number makes the text no reply.
    const std::optional<int16_t> communicationCode = ReturnCode(m_values[communication]);
    const std::optional<int16_t> rpcCode = ReturnCode(m_values[rpc]);
    const std::optional<int32_t> transactionId =
        transaction ? ReadInstrumentInteger(m_values[*transaction]) : std::optional<int32_t>(0);
    if (!communicationCode || !rpcCode || !transactionId)
        return false;
    m_communicationCode = *communicationCode;
    m_rpcCode = *rpcCode;
    m_transactionId = *transactionId;
    m_values.erase(m_values.begin(), m_values.begin() + static_cast<std::ptrdiff_t>(header));
    m_valid = true;
    return true;
}
