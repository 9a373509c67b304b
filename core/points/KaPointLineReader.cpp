#include "core/points/KaPointLineReader.h"

#include "core/points/KaPoint.h"
#include "core/points/KaPointTextFields.h"
#include "core/util/KaCutToken.h"
#include "core/util/KaNumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

constexpr char kQuote = '"';

// Characters that end a field: blank, tab, semicolon and comma.
constexpr std::array<bool, 256> kFieldEnd = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view(" \t;,"))
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// The field as a number when all of it is one and finite: what from_chars takes, or strtod in the "C"
// locale (a leading '+', hexadecimal forms).
std::optional<double> WholeNumber(const char* field)
{
    const char* end = field + std::strlen(field);
    double value = 0;
    const auto [stop, error] = std::from_chars(field, end, value);
    if (error == std::errc() && stop == end)
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    char* stopped = nullptr;
    value = KaStrtod(field, &stopped);
    if (field == end || stopped != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

char* KaPointLineReader::NextField()
{
    // The character after a closing quote is dropped, whatever it is.
    return KaCutToken(m_next, [](char c) { return kFieldEnd[static_cast<unsigned char>(c)]; }, kQuote);
}

double KaPointLineReader::Number(const char* field, int fieldNumber, double value)
{
    if (const std::optional<double> number = WholeNumber(field))
        return *number;
    if (m_badField == 0) {
        m_badField = fieldNumber;
        m_badText = field;
    }
    return value;
}

int KaPointLineReader::Read(char* line, KaPoint& point)
{
    m_numericId = false;
    m_badField = 0;
    m_badText = nullptr;
    int taken = 0;
    m_next = line;
    char* field = NextField();
    for (int i = 0; field && m_table[i] != KaPointRWEnd; ++i) {
        switch (m_table[i]) {
        case KaPointRWId:
            point.SetId(KaLow32(field));
            m_numericId = KaStartsWithInteger(field);
            break;
        case KaPointRWName:
            point.SetName(KaPointNameFromText(field, true));
            break;
        case KaPointRWAlphaNumId:
            KaSetAlphaNumericId(point, field, false, true);
            break;
        case KaPointRWFlag:
            KaSetFlagWord(point, KaLow32(field));
            break;
        case KaPointRWControl123:
            point.SetAsControlFlag(field);
            break;
        case KaPointRWControlNumber:
            point.SetControlFlags(static_cast<short>(KaLow32(field)));
            break;
        case KaPointRWObject:
            // The object form is an id, always 0, then the name.
            if (const char* name = NextField()) {
                ++taken;
                point.SetName(KaPointNameFromText(name, true));
            }
            break;
        case KaPointRWPhoto:
            point.SetPhotoNumber(KaLow32(field));
            break;
        case KaPointRWCamera:
            point.SetCameraNumber(KaLow32(field));
            break;
        case KaPointRWX:
            point.x = Number(field, taken + 1, point.x);
            break;
        case KaPointRWY:
            point.y = Number(field, taken + 1, point.y);
            break;
        case KaPointRWZ:
            point.z = Number(field, taken + 1, point.z);
            break;
        case KaPointRWDx:
        case KaPointRWSx:
            point.dx = Number(field, taken + 1, point.dx);
            break;
        case KaPointRWDy:
        case KaPointRWSy:
            point.dy = Number(field, taken + 1, point.dy);
            break;
        case KaPointRWDz:
        case KaPointRWSz:
            point.dz = Number(field, taken + 1, point.dz);
            break;
        case KaPointRWRedu1:
        case KaPointRWResidualX:
            point.r1 = Number(field, taken + 1, point.r1);
            break;
        case KaPointRWRedu2:
        case KaPointRWResidualY:
            point.r2 = Number(field, taken + 1, point.r2);
            break;
        case KaPointRWRedu3:
        case KaPointRWResidualZ:
            point.r3 = Number(field, taken + 1, point.r3);
            break;
        case KaPointRWColor:
            point.SetColor(KaLow32(field));
            break;
        case KaPointRWImageCount:
            point.SetImageCount(static_cast<short>(KaLow32(field)));
            break;
        case KaPointRWVx:
            point.vx = static_cast<float>(Number(field, taken + 1, point.vx));
            break;
        case KaPointRWVy:
            point.vy = static_cast<float>(Number(field, taken + 1, point.vy));
            break;
        case KaPointRWVz:
            point.vz = static_cast<float>(Number(field, taken + 1, point.vz));
            break;
        default:
            // Written only, skipped or unknown: the field is passed over.
            break;
        }
        ++taken;
        field = NextField();
    }
    return taken;
}
