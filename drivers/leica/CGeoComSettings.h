#pragma once
// The settings of the GeoCOM/GSI driver: the GSI word indices of the record fields, the names of the
// logical subcodes, the acknowledge text and record terminator (escaped), and the device record.

#include "drivers/common/CDriverSettings.h"

#include <array>
#include <string>
#include <string_view>

class CGeoComSettings : public CDriverSettings {
public:
    // The record fields a GSI word can fill, in the order a word index is matched against them.
    enum class Field { Id, Horz, Vert, Dist, ReflHeight, StpHeight, Code1, Code2 };
    static constexpr std::array<Field, 8> kMatchOrder = {Field::Id,         Field::Horz,      Field::Vert,
                                                         Field::Dist,       Field::ReflHeight, Field::StpHeight,
                                                         Field::Code1,      Field::Code2};
    static constexpr int kLogicalSubcodes = 8;

    // Defaults, decoding, the registry key "LeicaGeoCom", decoding again.
    CGeoComSettings();

    // The registry value name of the field's word index ("ID", "HORZ", ...).
    static const char* FieldName(Field field);
    // The configured word index: the leading decimal digits of its text, 0 without any.
    int WordIndex(Field field) const;
    // The first field whose configured index equals the word index; none for index 0, which no
    // configured index may match.
    bool FieldOfWordIndex(int wordIndex, Field& field) const;

    // Index 0 to 7 of the first logical subcode name equal to the text (case counts), -1 when none.
    int FindLogicalSubcode(std::string_view text) const;
    static std::string LogicalSubcodeName(int index) { return "LOGCODE" + std::to_string(index); }

    // The decoded acknowledge text sent after a GSI record.
    const std::string& AcknowledgeText() const { return Decoded("ACK"); }
};
