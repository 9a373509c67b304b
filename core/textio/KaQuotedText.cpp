#include "core/textio/KaQuotedText.h"

#include <array>

namespace {

struct CodeQuotedText {
    char character;
    std::string_view hex;
};

constexpr std::array<CodeQuotedText, 4> kCodes{{{'"', "22"}, {'\n', "0A"}, {'\r', "0D"}, {'%', "25"}}};

// The code that starts at text[i], which holds a "%", or null.
const CodeQuotedText* CodeAt(std::string_view text, std::size_t i)
{
    const std::string_view hex = text.substr(i + 1, 2);
    for (const CodeQuotedText& code : kCodes) {
        if (hex == code.hex)
            return &code;
    }
    return nullptr;
}

const CodeQuotedText* CodeFor(char c)
{
    for (const CodeQuotedText& code : kCodes) {
        if (c == code.character)
            return &code;
    }
    return nullptr;
}

} // namespace

std::string KaEncodeQuotedText(std::string_view text)
{
    std::string encoded;
    encoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const CodeQuotedText* code = CodeFor(text[i]);
        if (code && (code->character != '%' || CodeAt(text, i))) {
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
        const CodeQuotedText* code = text[i] == '%' ? CodeAt(text, i) : nullptr;
        if (code) {
            decoded += code->character;
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}
