#pragma once
// One GSI data word: a GSI-8 word of 15 characters or a GSI-16 word of 23 (word index, information,
// unit, sign, data), decoded as angle, distance, point number or code text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CGsiWord {
public:
    enum Kind { kGsi8 = 0, kGsi16 = 1, kInvalid = 2 };

    CGsiWord() = default;
    // Classifies the token by its length; any other length gives an invalid word.
    explicit CGsiWord(std::string_view token);

    // Blank, tab, CR, LF, vertical tab and form feed separate words.
    static bool IsWhiteSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    }

    Kind GetKind() const { return m_kind; }
    bool IsValid() const { return m_kind != kInvalid; }
    const std::string& GetText() const { return m_text; }

    // The first two characters as a number; 0 for an invalid word and for one whose index is not two digits.
    int GetWordIndex() const;
    char GetUnit() const { return IsValid() ? m_text[5] : '\0'; }

    // Radians, with the word's sign and all of its data digits; nothing for a unit that is no angle unit, or
    // when the sign or the data are no number.
    std::optional<double> GetAngle() const;
    // Metres, the same way; nothing for a unit that is no length unit.
    std::optional<double> GetDistance() const;
    // The data without its leading zeros.
    std::string GetCodeText() const;
    // All data characters as a number; nothing unless they are digits whose number fits 32 bits.
    std::optional<int32_t> GetPointNumber() const;
    // A point id that is no number (letters in it, or too many digits), as the instrument keeps it: the data
    // without its leading zeros; empty when the id is a number.
    std::string GetPointName() const;

private:
    std::string m_text;
    Kind m_kind = kInvalid;
};
