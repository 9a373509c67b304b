#include "drivers/trimble/CTrimbleM5Interpreter.h"
#include "core/geometry/KaUnit.h"
#include "core/textio/KaTextPieces.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

// An angle in radians from its value and its unit; a unit other than gon and DEG leaves the value as it is.
std::optional<double> ToRadians(std::optional<double> value, const std::string& unit)
{
    if (value && unit == "gon")
        return *value / kGonPerRadian;
    if (value && unit == "DEG")
        return *value / 180.0 * M_PI;
    return value;
}

} // namespace

// The tests of one pass look at the token where the previous test left the index, so a value token is still
// tested as a label by the later tests of the same pass.
CTrimbleM5Interpreter::CTrimbleM5Interpreter(const char* text, char terminator)
{
    std::string separators = " _|!\r\n";
    if (terminator != '\0')
        separators += terminator;
    // Fixed-width fields are padded with runs of blanks: a label's value is the next token that holds text.
    std::vector<std::string> tokens;
    KaTextPieces pieces(text ? text : "", separators, true);
    for (std::string_view piece; pieces.Next(piece);)
        tokens.emplace_back(piece);
    const std::string none;
    auto token = [&](std::size_t i) -> const std::string& { return i < tokens.size() ? tokens[i] : none; };
    auto keep = [](auto& field, const auto& value) {
        if (value)
            field = value;
    };

    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (token(i) == "For" || token(i) == "FOR")
            ++i;
        if (token(i) == "IP" || token(i) == "IP1")
            keep(m_pointNumber, ReadInteger(token(++i)));
        if (token(i) == "Hz") {
            keep(m_horizontalAngle, ToRadians(ReadNumber(token(i + 1)), token(i + 2)));
            i += 2;
        }
        if (token(i) == "V1") {
            keep(m_verticalAngle, ToRadians(ReadNumber(token(i + 1)), token(i + 2)));
            i += 2;
        }
        if (token(i) == "SD")
            keep(m_slopeDistance, ReadNumber(token(++i)));
        if (token(i) == "ih")
            keep(m_instrumentHeight, ReadNumber(token(++i)));
        if (token(i) == "th")
            keep(m_reflectorHeight, ReadNumber(token(++i)));
    }
}
