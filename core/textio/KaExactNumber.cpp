#include "core/textio/KaExactNumber.h"

#include "core/textio/KaStreamParser.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string_view>

namespace {

struct NonFinite {
    const char* text;
    double value;
};

constexpr NonFinite kNonFinite[] = {
    {"nan", std::numeric_limits<double>::quiet_NaN()},
    {"inf", std::numeric_limits<double>::infinity()},
    {"-inf", -std::numeric_limits<double>::infinity()},
};

} // namespace

std::ostream& KaWriteExactNumber(std::ostream& os, double value)
{
    if (std::isnan(value))
        return os << " \"" << kNonFinite[0].text << '"';
    if (std::isinf(value))
        return os << " \"" << kNonFinite[value > 0 ? 1 : 2].text << '"';
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return os << ' ' << std::string_view(text, static_cast<std::size_t>(result.ptr - text));
}

double KaReadExactNumber(KaStreamParser& tokens)
{
    KaParser& parser = tokens.GetParser();
    if (parser.GetToken().GetType() == KaTokString) {
        for (const NonFinite& entry : kNonFinite) {
            if (std::strcmp(parser.GetToken().GetString(), entry.text) == 0) {
                tokens.Next();
                return entry.value;
            }
        }
    }
    return tokens.GetNumber();
}
