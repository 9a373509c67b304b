/*
 * Cuts one text line in place into fields and stores them in a point, guided by the column table.
 * Read runs the loop: NextField moves m_next through the line, the column code picks the setter,
 * and number columns pass through Number and, when that fails, OtherNumber. What could not be
 * taken is noted in members that Read clears at its start, so they describe the last line only,
 * and their texts point into the caller's buffer.
 */
#include "core/points/KaPointLineReader.h"

#include "core/points/KaPoint.h"
#include "core/points/KaPointTextFields.h"
#include "core/util/KaCutToken.h"
#include "core/util/KaNumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

namespace {

constexpr char kQuote = '"';

// Characters that end a field: blank, tab, semicolon and comma.
constexpr std::array<bool, 256> kFieldEnd = [] {
    // The index is an unsigned char, so bytes from 0x80 up, as in UTF-8 letters, stay within the
    // table where char is signed.
    std::array<bool, 256> table{};
    for (const char c : std::string_view(" \t;,"))
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// Bytes below the blank other than the tab, and DEL: no text holds them.
bool HoldsControlCharacters(const char* text)
{
    for (; *text; ++text) {
        const auto byte = static_cast<unsigned char>(*text);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
            return true;
    }
    return false;
}

} // namespace

// m_next is where the search starts and where the next call goes on, so Read sets it to the line
// before the first call.
char* KaPointLineReader::NextField()
{
    // The character after a closing quote is dropped, whatever it is.
    return KaCutToken(m_next, [](char c) { return kFieldEnd[static_cast<unsigned char>(c)]; }, kQuote);
}

// Second try for a field that from_chars did not take whole: of "0x10" it takes only the 0, while
// strtod reads 16.
double KaPointLineReader::OtherNumber(const char* field, int fieldNumber, double value)
{
    // What strtod takes in the "C" locale besides: a leading '+', hexadecimal forms.
    const char* end = field + std::strlen(field);
    char* stopped = nullptr;
    const double number = KaStrtod(field, &stopped);
    // An empty field also leaves stopped at end, hence the test of field != end; "1.5m" fails
    // because stopped is left at the m.
    if (field != end && stopped == end && std::isfinite(number))
        return number;
    m_control = m_control || HoldsControlCharacters(field);
    // The first bad field of a line wins, so its number, text and range mark belong together.
    if (m_badField == 0) {
        m_badField = fieldNumber;
        m_badText = field;
        // Beyond a double's range: strtod takes it whole as an infinity, and it holds a digit ("inf" does not).
        m_badOutOfRange = field != end && stopped == end && std::isinf(number) && std::strpbrk(field, "0123456789");
    }
    return value;
}

void KaPointLineReader::NoteControlCharacters(const char* text)
{
    m_control = m_control || HoldsControlCharacters(text);
}

// The loop ends when fields or columns run out. With the columns id, x, y, z the line "7 1.5"
// returns 2 and leaves y and z as they were.
int KaPointLineReader::Read(char* line, KaPoint& point)
{
    m_numericId = false;
    m_badField = 0;
    m_badOutOfRange = false;
    m_badText = nullptr;
    m_idText = nullptr;
    std::fill(std::begin(m_fields), std::end(m_fields), nullptr);
    m_control = false;
    int taken = 0;
    m_next = line;
    char* field = NextField();
    for (int i = 0; field && m_table[i] != KaPointRWEnd; ++i) {
        if (taken < kFieldsKept)
            m_fields[taken] = field;
        // Any field but a number's is looked at for control characters; a number column looks at its field
        // when the field is no number.
        switch (m_table[i]) {
        case KaPointRWId: {
            NoteControlCharacters(field);
            std::uint32_t id = 0;
            const KaIdText read = KaReadPointId(field, id);
            point.SetId(id);
            // Lets the caller tell a written 0 from a field without a number, as both leave the id
            // 0.
            m_numericId = read != KaIdText::NoNumber;
            if (read == KaIdText::DoesNotFit && !m_idText)
                m_idText = field;
            break;
        }
        case KaPointRWName:
            NoteControlCharacters(field);
            point.SetName(KaPointNameFromText(field, true));
            break;
        case KaPointRWAlphaNumId:
            NoteControlCharacters(field);
            if (!KaSetAlphaNumericId(point, field, false, true) && !m_idText)
                m_idText = field;
            break;
        case KaPointRWFlag:
            NoteControlCharacters(field);
            KaSetFlagWord(point, KaLow32(field));
            break;
        case KaPointRWControl123:
            NoteControlCharacters(field);
            point.SetAsControlFlag(field);
            break;
        case KaPointRWControlNumber:
            NoteControlCharacters(field);
            point.SetControlFlags(static_cast<short>(KaLow32(field)));
            break;
        case KaPointRWObject:
            NoteControlCharacters(field);
            // The object form is an id, always 0, then the name.
            if (const char* name = NextField()) {
                NoteControlCharacters(name);
                // Together with the count after the switch this makes two fields for one column,
                // so later number columns still report the right field.
                ++taken;
                point.SetName(KaPointNameFromText(name, true));
            }
            break;
        case KaPointRWPhoto:
            NoteControlCharacters(field);
            point.SetPhotoNumber(KaLow32(field));
            break;
        case KaPointRWCamera:
            NoteControlCharacters(field);
            point.SetCameraNumber(KaLow32(field));
            break;
        case KaPointRWX:
            // Fields are numbered from 1, because 0 in m_badField means none.
            point.x = Number(field, taken + 1, point.x);
            break;
        case KaPointRWY:
            point.y = Number(field, taken + 1, point.y);
            break;
        case KaPointRWZ:
            point.z = Number(field, taken + 1, point.z);
            break;
        // Both codes fill the same member, so in a table with both the later one that holds a
        // number wins.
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
            NoteControlCharacters(field);
            point.SetColor(KaLow32(field));
            break;
        case KaPointRWImageCount:
            NoteControlCharacters(field);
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
            NoteControlCharacters(field);
            break;
        }
        ++taken;
        field = NextField();
    }
    // What no column takes.
    if (field)
        NoteControlCharacters(field);
    // A byte far behind the last column marks the line as well, since m_next still holds the uncut
    // rest.
    if (m_next)
        NoteControlCharacters(m_next);
    // Zero tells that the line had no field or the table no column; the point is then untouched.
    return taken;
}
