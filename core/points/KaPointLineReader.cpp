#include "core/points/KaPointLineReader.h"

#include "core/points/KaPoint.h"
#include "core/points/KaPointTextFields.h"
#include "core/util/KaCutToken.h"
#include "core/util/KaNumberText.h"

#include <array>
#include <charconv>
#include <cstring>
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

// A number as strtod reads it in the "C" locale; from_chars gives the same value wherever it takes the whole field.
double ReadLineNumber(const char* field)
{
    const char* end = field + std::strlen(field);
    double value = 0;
    const auto [stop, error] = std::from_chars(field, end, value);
    return error == std::errc() && stop == end ? value : KaAtof(field);
}

} // namespace

char* KaPointLineReader::NextField()
{
    // The character after a closing quote is dropped, whatever it is.
    return KaCutToken(m_next, [](char c) { return kFieldEnd[static_cast<unsigned char>(c)]; }, kQuote);
}

int KaPointLineReader::Read(char* line, KaPoint& point)
{
    m_numericId = false;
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
            point.x = ReadLineNumber(field);
            break;
        case KaPointRWY:
            point.y = ReadLineNumber(field);
            break;
        case KaPointRWZ:
            point.z = ReadLineNumber(field);
            break;
        case KaPointRWDx:
        case KaPointRWSx:
            point.dx = ReadLineNumber(field);
            break;
        case KaPointRWDy:
        case KaPointRWSy:
            point.dy = ReadLineNumber(field);
            break;
        case KaPointRWDz:
        case KaPointRWSz:
            point.dz = ReadLineNumber(field);
            break;
        case KaPointRWRedu1:
        case KaPointRWResidualX:
            point.r1 = ReadLineNumber(field);
            break;
        case KaPointRWRedu2:
        case KaPointRWResidualY:
            point.r2 = ReadLineNumber(field);
            break;
        case KaPointRWRedu3:
        case KaPointRWResidualZ:
            point.r3 = ReadLineNumber(field);
            break;
        case KaPointRWColor:
            point.SetColor(KaLow32(field));
            break;
        case KaPointRWImageCount:
            point.SetImageCount(static_cast<short>(KaLow32(field)));
            break;
        case KaPointRWVx:
            point.vx = static_cast<float>(ReadLineNumber(field));
            break;
        case KaPointRWVy:
            point.vy = static_cast<float>(ReadLineNumber(field));
            break;
        case KaPointRWVz:
            point.vz = static_cast<float>(ReadLineNumber(field));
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
