#include "core/textio/KaQuotedText.h"

#include <array>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace quoted_text {
namespace {

struct Code {
    char character;
    std::string_view hex;
};

constexpr std::array<Code, 4> kCodes{{{'"', "22"}, {'\n', "0A"}, {'\r', "0D"}, {'%', "25"}}};

// The code that starts at text[i], which holds a "%", or null.
const Code* CodeAt(std::string_view text, std::size_t i)
{
    const std::string_view hex = text.substr(i + 1, 2);
    for (const Code& code : kCodes) {
        if (hex == code.hex)
            return &code;
    }
    return nullptr;
}

const Code* CodeFor(char c)
{
    for (const Code& code : kCodes) {
        if (c == code.character)
            return &code;
    }
    return nullptr;
}

} // namespace
} // namespace quoted_text

std::string KaEncodeQuotedText(std::string_view text)
{
    std::string encoded;
    encoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const quoted_text::Code* code = quoted_text::CodeFor(text[i]);
        if (code && (code->character != '%' || quoted_text::CodeAt(text, i))) {
            encoded += '%';
            encoded += code->hex;
        } else {
            encoded += text[i];
        }
    }
    return encoded;
}

std::string KaDecodeQuotedText(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const quoted_text::Code* code = text[i] == '%' ? quoted_text::CodeAt(text, i) : nullptr;
        if (code) {
            decoded += code->character;
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}
