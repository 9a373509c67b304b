#include "drivers/trimble/CTrimbleM5Interpreter.h"
#include "core/geometry/KaUnit.h"
#include "core/textio/KaTextPieces.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double kFoot = 0.3048;

// An angle in radians from its value and its unit: gon and DEG are read; any other unit (DMS, mil, a slope in
// %, one unknown) gives nothing, so that no reading is taken in a unit it is not in.
std::optional<double> ToRadians(std::optional<double> value, const std::string& unit)
{
    if (value && unit == "gon")
        return *value / kGonPerRadian;
    if (value && unit == "DEG")
        return *value / 180.0 * M_PI;
    return std::nullopt;
}

// A length in metres from its value and the token after it: "m" and "ft" are length units; any other token
// is the next field, and the value is in metres.
std::optional<double> ToMetres(std::optional<double> value, const std::string& unit)
{
    if (value && unit == "ft")
        return *value * kFoot;
    return value;
}

// The tokens as sent, one blank between them, the empty ones left out.
std::string Joined(std::initializer_list<std::string> tokens)
{
    std::string text;
    for (const std::string& token : tokens) {
        if (!token.empty())
            text += (text.empty() ? "" : " ") + token;
    }
    return text;
}

// The labels this reader knows: a value's unit is none of them.
bool IsLabel(const std::string& token)
{
    for (const char* label : {"For", "FOR", "IP", "IP1", "Hz", "V1", "SD", "ih", "th"}) {
        if (token == label)
            return true;
    }
    return false;
}

bool IsLengthUnit(const std::string& token)
{
    return token == "m" || token == "ft";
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

    // An angle whose value or unit cannot be read is told with the text as sent.
    auto angle = [&](std::optional<double>& field, uint32_t flag, std::size_t i) {
        const std::optional<double> value = ToRadians(ReadNumber(token(i + 1)), token(i + 2));
        if (value)
            field = value;
        else
            Unreadable(flag, Joined({token(i), token(i + 1), IsLabel(token(i + 2)) ? std::string() : token(i + 2)}));
    };
    // A length may be followed by its unit, which it then takes.
    auto length = [&](std::optional<double>& field, uint32_t flag, std::size_t& i) {
        const std::string& label = token(i++);
        const std::optional<double> value = ToMetres(ReadNumber(token(i)), token(i + 1));
        if (value)
            field = value;
        else
            Unreadable(flag, Joined({label, token(i)}));
        if (IsLengthUnit(token(i + 1)))
            ++i;
    };

    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (token(i) == "For" || token(i) == "FOR")
            ++i;
        if (token(i) == "IP" || token(i) == "IP1")
            keep(m_pointNumber, ReadInteger(token(++i)));
        if (token(i) == "Hz") {
            angle(m_horizontalAngle, vemo::kHasHz, i);
            i += 2;
        }
        if (token(i) == "V1") {
            angle(m_verticalAngle, vemo::kHasV, i);
            i += 2;
        }
        if (token(i) == "SD")
            length(m_slopeDistance, vemo::kHasSlopeDistance, i);
        if (token(i) == "ih")
            length(m_instrumentHeight, vemo::kHasInstrumentHeight, i);
        if (token(i) == "th")
            length(m_reflectorHeight, vemo::kHasReflectorHeight, i);
    }
}
