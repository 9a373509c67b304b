/*
 * Implements the arithmetic of a point and its conversion to and from a binary record and a text
 * of columns. WriteV9 and ReadV9 must keep the same field order, since the record carries no field
 * names. For text, a format table drives both directions: AppendText builds the bytes, which Write
 * hands to the stream before setting its format state, and the reader version of Read takes tokens
 * by the same codes. The two run-time links take part in neither form.
 */
#include "core/points/KaPoint.h"

#include "core/container/CZipWrapper.h"
#include "core/geometry/KaVector.h"
#include "core/logging/KaDebugOutput.h"
#include "core/points/KaPointLineReader.h"
#include "core/points/KaPointRWMask.h"
#include "core/points/KaPointTextFields.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaStreamParser.h"
#include "core/util/KaTextCodec.h"

#include <charconv>
#include <cmath>
#include <ios>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

// Bytes of the record's fields after the flag word: photo and camera number, control flags, nine
// doubles, three floats, spare word, image count and colour.
constexpr unsigned int kFixedRecordSize = 4 + 4 + 2 + 9 * 8 + 3 * 4 + 2 + 2 + 4;
// Id, the terminator of an empty name and the flag word come before them.
static_assert(KaPoint::kMinRecordSize == 4 + 2 + 4 + kFixedRecordSize);

// Indexed by the three control bits, X = 1, Y = 2, Z = 4: index 5 is X and Z, giving "X Z" here
// and " 13" in the digit table.
constexpr const char* kControlXYZ[] = {" N ", "X  ", " Y ", "XY ", "  Z", "X Z", " YZ", "XYZ"};
constexpr const char* kControl123[] = {"  0", "  1", "  2", " 12", "  3", " 13", " 23", "123"};

// Characters without a meaning give 0 and so add nothing when the bits are combined. That lets the
// blanks of the tables above, the N of " N " and the digit 0 pass through harmlessly.
short ControlBit(char c)
{
    switch (c) {
    case '1':
    case 'X':
    case 'x':
        return KaPoint::kControlX;
    case '2':
    case 'Y':
    case 'y':
        return KaPoint::kControlY;
    case '3':
    case 'Z':
    case 'z':
        return KaPoint::kControlZ;
    default:
        return 0;
    }
}

// Significant digits of numbers in the text forms.
constexpr int kDigits = 16;

// One blank, then text right-aligned in width characters: the stream's w.. columns.
void PutRight(std::string& out, std::size_t width, std::string_view text)
{
    // The blank comes on top of the width, so neighbouring columns stay apart even when a text
    // fills its column. Width 4 with "123" gives five characters, and a longer text is never cut.
    out += ' ';
    if (text.size() < width)
        out.append(width - text.size(), ' ');
    out += text;
}

// One blank, then text left-aligned in width characters.
void PutLeft(std::string& out, std::size_t width, std::string_view text)
{
    out += ' ';
    out += text;
    if (text.size() < width)
        out.append(width - text.size(), ' ');
}

void PutNumber(std::string& out, std::size_t width, double value)
{
    // The longest result, with sign, 16 digits, point and exponent, stays well below 32
    // characters. Trailing zeros are dropped, so 0.1 is written as "0.1".
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, kDigits);
    PutRight(out, width, std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

// The 64-bit parameter holds both signed values and the full unsigned 32-bit range, so an id of
// 4294967295 is not printed as -1.
void PutInteger(std::string& out, std::size_t width, std::int64_t value)
{
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    PutRight(out, width, std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

// The object form as the block writer puts it, in a right-aligned column of 10.
void PutObject(std::string& out, const KaObject& object)
{
    // A stream of its own keeps the caller's locale and format state out of the object's text.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << p16 << w8;
    object.Write(text);
    out += text.str();
}

// Throws the parser status when the current token is a brace or the end of the file, where a column
// takes a token whatever its type.
void RequireValueToken(KaParser& parser)
{
    switch (parser.GetToken().GetType()) {
    case KaTokBlockOpen:
    case KaTokBlockClose:
    case KaTokEOF:
        // None of these three tokens can satisfy a request for a string, so this call is made for
        // its throw and its result is not used.
        parser.GetToken(KaTokString);
        break;
    default:
        break;
    }
}

} // namespace

KaPoint::KaPoint(unsigned int id, double x, double y, double z, short controlFlags)
    : TKaFlagListnode<KaPoint>(id), x(x), y(y), z(z), m_controlFlags(controlFlags)
{
}

KaPoint::KaPoint(const KaPoint& other) = default;

// The result of ReadV9 is not passed on here: a null zip leaves a default point, and a short
// record leaves defaults in the fields it lacks. A caller that needs to know about failure calls
// ReadV9 on an existing point.
KaPoint::KaPoint(CZipWrapper* zip) { ReadV9(zip); }

// A parser status thrown by Read leaves the constructor, so no partly read point comes into being.
KaPoint::KaPoint(KaReaderObject* reader, const TKaFormatTable<eKaPointRWMask>& table) { Read(reader, table); }

KaPoint& KaPoint::operator=(const KaPoint& other) = default;

KaPoint::~KaPoint() = default;

int KaPoint::Compare(KaListnode* other)
{
    const auto* point = dynamic_cast<const KaPoint*>(other);
    // A null node counts as key 0 and a node that is not a point as its id alone. The keys are
    // sums, so different points can tie: id 5 with photo 2 and id 6 with photo 1 both give 7 and
    // compare as 0.
    const unsigned int otherKey = other ? other->GetId() + (point ? point->m_photoNumber : 0u) : 0u;
    return static_cast<std::int32_t>(GetId() + m_photoNumber - otherKey);
}

void KaPoint::init()
{
    m_photoNumber = 0;
    m_cameraNumber = 0;
    m_controlFlags = 0;
    m_photoLink = nullptr;
    m_secondLink = nullptr;
    x = y = z = dx = dy = dz = r1 = r2 = r3 = 0;
    vx = vy = vz = 0;
    m_spare = 0;
    m_imageCount = 0;
    m_color = 0;
}

KaPoint KaPoint::operator+(const KaPoint& other) const
{
    // Starting from a copy of the left operand gives the result its id, name, flags, residuals and
    // colour; the other operators returning a point do the same.
    KaPoint sum(*this);
    sum.x += other.x;
    sum.y += other.y;
    sum.z += other.z;
    sum.dx += other.dx;
    sum.dy += other.dy;
    sum.dz += other.dz;
    return sum;
}

KaPoint KaPoint::operator-(const KaPoint& other) const
{
    KaPoint difference(*this);
    difference.x -= other.x;
    difference.y -= other.y;
    difference.z -= other.z;
    difference.dx -= other.dx;
    difference.dy -= other.dy;
    difference.dz -= other.dz;
    return difference;
}

KaPoint KaPoint::operator%(const KaPoint& other) const
{
    KaPoint mean(*this);
    mean.x = (x + other.x) / 2;
    mean.y = (y + other.y) / 2;
    mean.z = (z + other.z) / 2;
    mean.dx = (dx + other.dx) / 2;
    mean.dy = (dy + other.dy) / 2;
    mean.dz = (dz + other.dz) / 2;
    return mean;
}

KaPoint KaPoint::operator*(double factor) const
{
    // Only the coordinates are scaled; dx, dy and dz keep the values of the original, unlike in
    // the sum, difference and mean.
    KaPoint scaled(*this);
    scaled.x *= factor;
    scaled.y *= factor;
    scaled.z *= factor;
    return scaled;
}

KaPoint KaPoint::operator/(double divisor) const
{
    KaPoint scaled(*this);
    scaled.x /= divisor;
    scaled.y /= divisor;
    scaled.z /= divisor;
    return scaled;
}

// No tolerance is applied and id and name play no part, so two points with different ids at the
// same place are equal. A NaN coordinate makes a point unequal even to itself.
bool KaPoint::operator==(const KaPoint& other) const { return x == other.x && y == other.y && z == other.z; }

bool KaPoint::IsOrigin() const { return x == 0 && y == 0 && z == 0; }

KaVector KaPoint::GetAsVector() const
{
    return KaVector(x, y, z);
}

// Comparing squared distances saves the root, but the limit must then be squared too: offsets 3,
// 4, 0 give 25 here and 5 from Distance.
double KaPoint::DistanceSq(const KaPoint& other) const
{
    const double ex = x - other.x;
    const double ey = y - other.y;
    const double ez = z - other.z;
    return ex * ex + ey * ey + ez * ez;
}

double KaPoint::Distance(const KaPoint& other) const { return std::sqrt(DistanceSq(other)); }

// The 0 for a null pointer looks the same as that for a coinciding point, so a caller that must
// tell them apart checks the pointer first.
double KaPoint::DistanceSq(const KaPoint* other) const { return other ? DistanceSq(*other) : 0; }

double KaPoint::Distance(const KaPoint* other) const { return other ? Distance(*other) : 0; }

int KaPoint::GrayIntensity() const
{
    // The weights add up to 65536, so the shift by 16 divides by their sum, and 32768 is half of
    // it, for rounding. White gives (255 * 65536 + 32768) >> 16 = 255, pure red 54.
    return (GetRed() * 13933 + GetGreen() * 46871 + GetBlue() * 4732 + 32768) >> 16;
}

// The mask keeps the index within the eight entries whatever other bits are set. The result points
// to constant text that must not be freed.
const char* KaPoint::GetControlCodeAsXYZ(int flags) { return kControlXYZ[flags & 7]; }

const char* KaPoint::GetControlCodeAs123(int flags) { return kControl123[flags & 7]; }

short KaPoint::SetAsControlFlag(const char* text)
{
    // Earlier flags are replaced, not extended, including bits above the three control bits; null
    // or empty text therefore clears them. "XZ" gives 1 | 4 = 5.
    m_controlFlags = 0;
    for (const char* c = text; c && *c; ++c)
        m_controlFlags = static_cast<short>(m_controlFlags | ControlBit(*c));
    return m_controlFlags;
}

// The number is read digit by digit, not as a bit mask: 13 sets X and Z, which is 5, while 5
// itself sets nothing.
short KaPoint::SetAsControlFlag(int number) { return SetAsControlFlag(std::to_string(number).c_str()); }

void KaPoint::DbgPrintf(const char* title) const
{
    // The converted name needs a variable of its own so that the pointer from c_str stays valid
    // during the output call.
    const std::string name = wstring2string(GetName());
    if (title)
        dbgprintf("%s: %u-%s %s %.4f %.4f %.4f  %.4f %.4f %.4f ", title, GetId(), name.c_str(), GetControlFlagsAsXYZ(),
                  x, y, z, dx, dy, dz);
    else
        dbgprintf("%u-%s %s %.4f %.4f %.4f  %.4f %.4f %.4f ", GetId(), name.c_str(), GetControlFlagsAsXYZ(), x, y, z,
                  dx, dy, dz);
}

bool KaPoint::WriteV9(CZipWrapper* zip) const
{
    // The first failing write ends the chain and gives false. The braced types pin the stored
    // width of each integer, and the order is the one ReadV9 expects.
    return zip && KaObject::WriteV9(zip) && KaFlag::WriteV9(zip) && zip->WriteValue(std::uint32_t{m_photoNumber})
           && zip->WriteValue(std::uint32_t{m_cameraNumber}) && zip->WriteValue(std::int16_t{m_controlFlags})
           && zip->WriteValue(x) && zip->WriteValue(y) && zip->WriteValue(z) && zip->WriteValue(dx)
           && zip->WriteValue(dy) && zip->WriteValue(dz) && zip->WriteValue(r1) && zip->WriteValue(r2)
           && zip->WriteValue(r3) && zip->WriteValue(vx) && zip->WriteValue(vy) && zip->WriteValue(vz)
           && zip->WriteValue(std::int16_t{m_spare}) && zip->WriteValue(std::int16_t{m_imageCount})
           && zip->WriteValue(m_color);
}

bool KaPoint::ReadV9(CZipWrapper* zip)
{
    // Id, name and flag word come first because the name varies in length; only behind them do the
    // remaining fields have a fixed size that can be checked.
    if (!zip || !KaObject::ReadV9(zip) || !KaFlag::ReadV9(zip))
        return false;
    // The fields after the flag word in one piece when the record holds them all, else one by one.
    if (zip->ReadBytesLeft() < kFixedRecordSize)
        return zip->ReadValue(m_photoNumber) && zip->ReadValue(m_cameraNumber) && zip->ReadValue(m_controlFlags)
               && zip->ReadValue(x) && zip->ReadValue(y) && zip->ReadValue(z) && zip->ReadValue(dx)
               && zip->ReadValue(dy) && zip->ReadValue(dz) && zip->ReadValue(r1) && zip->ReadValue(r2)
               && zip->ReadValue(r3) && zip->ReadValue(vx) && zip->ReadValue(vy) && zip->ReadValue(vz)
               && zip->ReadValue(m_spare) && zip->ReadValue(m_imageCount) && zip->ReadValue(m_color);
    unsigned char bytes[kFixedRecordSize];
    // No field is assigned before all 102 bytes have arrived, so a failure at this point leaves
    // those fields unchanged.
    if (zip->Read(reinterpret_cast<char*>(bytes), kFixedRecordSize) != kFixedRecordSize)
        return false;
    const unsigned char* at = bytes;
    // Takes the width from the field's own type, so the type of a member decides how far the
    // position moves. The calls below must follow the order of WriteV9: x starts at byte 10, vx at
    // 82, and m_color ends at 102.
    const auto take = [&at](auto& field) {
        field = KaFromLittleEndian<std::remove_reference_t<decltype(field)>>(at);
        at += sizeof(field);
    };
    take(m_photoNumber);
    take(m_cameraNumber);
    take(m_controlFlags);
    for (double* field : {&x, &y, &z, &dx, &dy, &dz, &r1, &r2, &r3})
        take(*field);
    take(vx);
    take(vy);
    take(vz);
    take(m_spare);
    take(m_imageCount);
    take(m_color);
    return true;
}

std::ios_base::fmtflags KaPoint::AppendText(std::string& out, const TKaFormatTable<eKaPointRWMask>& table) const
{
    // Stays empty until a column is written, which tells SetStreamAsWritten to leave the stream's
    // alignment alone.
    std::ios_base::fmtflags adjust = {};
    for (int i = 0; table[i] != KaPointRWEnd; ++i) {
        switch (table[i]) {
        case KaPointRWId:
            PutInteger(out, 10, GetId());
            break;
        case KaPointRWName:
            PutLeft(out, 21, KaQuotedPointName(GetName()));
            adjust = std::ios_base::left;
            // Goes on with the next column directly, skipping the assignment of right alignment
            // below the switch, which would overwrite the left set here.
            continue;
            break;
        case KaPointRWFlag:
            // The cast to unsigned prints a flag word with its top bit set as a positive number.
            PutInteger(out, 21, static_cast<std::uint32_t>(GetFlag()));
            break;
        case KaPointRWControl123:
            PutRight(out, 4, GetControlFlagsAs123());
            break;
        case KaPointRWControlNumber:
            PutInteger(out, 4, m_controlFlags);
            break;
        case KaPointRWObject:
            // The temporary object has id 0, so this column carries the name only; the point's own
            // id needs the id column.
            PutObject(out, KaObject(0, GetName()));
            break;
        case KaPointRWPhoto:
            PutInteger(out, 10, m_photoNumber);
            break;
        case KaPointRWCamera:
            PutInteger(out, 10, m_cameraNumber);
            break;
        case KaPointRWX:
            PutNumber(out, 21, x);
            break;
        case KaPointRWY:
            PutNumber(out, 21, y);
            break;
        case KaPointRWZ:
            PutNumber(out, 21, z);
            break;
        // Both codes stand for the same member, as in the pairs that follow, so a table naming
        // both writes the value twice.
        case KaPointRWDx:
        case KaPointRWSx:
            PutNumber(out, 24, dx);
            break;
        case KaPointRWDy:
        case KaPointRWSy:
            PutNumber(out, 24, dy);
            break;
        case KaPointRWDz:
        case KaPointRWSz:
            PutNumber(out, 24, dz);
            break;
        case KaPointRWDs:
            // Derived on output from the three deviations and not stored: 1, 2, 2 gives 3. Read
            // accordingly passes over the column.
            PutNumber(out, 24, std::sqrt(dx * dx + dy * dy + dz * dz));
            break;
        case KaPointRWRedu1:
        case KaPointRWResidualX:
            PutNumber(out, 24, r1);
            break;
        case KaPointRWRedu2:
        case KaPointRWResidualY:
            PutNumber(out, 24, r2);
            break;
        case KaPointRWRedu3:
        case KaPointRWResidualZ:
            PutNumber(out, 24, r3);
            break;
        case KaPointRWColor:
            PutInteger(out, 21, m_color);
            break;
        case KaPointRWImageCount:
            PutInteger(out, 10, m_imageCount);
            break;
        case KaPointRWVx:
            PutNumber(out, 21, vx);
            break;
        case KaPointRWVy:
            PutNumber(out, 21, vy);
            break;
        case KaPointRWVz:
            PutNumber(out, 21, vz);
            break;
        case KaPointRWZero:
            PutInteger(out, 8, 0);
            break;
        default:
            // Codes that only matter for reading, such as the skip column, write nothing, not even
            // a blank, and leave the alignment of the last written column in force.
            continue;
        }
        adjust = std::ios_base::right;
    }
    return adjust;
}

std::ostream& KaPoint::Write(std::ostream& os, const TKaFormatTable<eKaPointRWMask>& table) const
{
    std::string text;
    const std::ios_base::fmtflags adjust = AppendText(text, table);
    // An unformatted write, so the width, fill and locale set on the stream do not alter the
    // finished columns.
    os.write(text.data(), static_cast<std::streamsize>(text.size()));
    SetStreamAsWritten(os, adjust);
    return os;
}

void KaPoint::SetStreamAsWritten(std::ostream& os, std::ios_base::fmtflags adjust)
{
    os << p16;
    // The mask clears the previous alignment first; otherwise left and right could both be set.
    if (adjust)
        os.setf(adjust, std::ios_base::adjustfield);
}

int KaPoint::Read(char* line, const TKaFormatTable<eKaPointRWMask>& table)
{
    return KaPointLineReader(table).Read(line, *this);
}

int KaPoint::Read(KaReaderObject* reader, const TKaFormatTable<eKaPointRWMask>& table)
{
    // Values go straight into the members, so when a later token throws, the columns already read
    // keep their new values.
    KaStreamParser tokens = reader->GetStreamParser();
    for (int i = 0; table[i] != KaPointRWEnd; ++i) {
        switch (table[i]) {
        case KaPointRWId:
            SetId(static_cast<unsigned int>(tokens.GetInt()));
            break;
        case KaPointRWName:
            SetName(KaPointNameFromText(tokens.GetString(), false));
            break;
        case KaPointRWAlphaNumId:
            // Needed because the token's text is taken below without a type check; a closing brace
            // would otherwise be taken for an id.
            RequireValueToken(tokens.GetParser());
            // Digits beyond the 32 bits of an id are refused as a token of the wrong type (a value is no brace).
            if (!KaSetAlphaNumericId(*this, tokens.GetParser().GetToken().GetString(), true, false))
                tokens.GetParser().GetToken(KaTokBlockOpen);
            // The token was only looked at through the parser, so it has to be passed by hand;
            // GetInt and GetNumber read on by themselves.
            tokens.Next();
            break;
        case KaPointRWFlag:
            KaSetFlagWord(*this, static_cast<std::uint32_t>(tokens.GetInt()));
            break;
        case KaPointRWControl123:
            // The digits arrive as one integer, with leading blanks already gone: the column " 12"
            // is read as 12 and gives flags 3.
            SetAsControlFlag(tokens.GetInt());
            break;
        case KaPointRWControlNumber:
            m_controlFlags = static_cast<short>(tokens.GetInt());
            break;
        case KaPointRWObject: {
            // The object form: an id, always 0, then the name.
            KaObject object;
            // Reads from the reader itself instead of through tokens. The id it finds is dropped,
            // so the point keeps its own.
            object.Read(reader);
            SetName(object.GetName());
            break;
        }
        case KaPointRWPhoto:
            m_photoNumber = static_cast<unsigned int>(tokens.GetInt());
            break;
        case KaPointRWCamera:
            m_cameraNumber = static_cast<unsigned int>(tokens.GetInt());
            break;
        case KaPointRWX:
            x = tokens.GetNumber();
            break;
        case KaPointRWY:
            y = tokens.GetNumber();
            break;
        case KaPointRWZ:
            z = tokens.GetNumber();
            break;
        case KaPointRWDx:
        case KaPointRWSx:
            dx = tokens.GetNumber();
            break;
        case KaPointRWDy:
        case KaPointRWSy:
            dy = tokens.GetNumber();
            break;
        case KaPointRWDz:
        case KaPointRWSz:
            dz = tokens.GetNumber();
            break;
        case KaPointRWDs:
        case KaPointRWZero:
            // The number is read and discarded to keep the following columns in step. It must
            // still be a number, unlike the token of a skip column.
            tokens.GetNumber();
            break;
        case KaPointRWRedu1:
        case KaPointRWResidualX:
            r1 = tokens.GetNumber();
            break;
        case KaPointRWRedu2:
        case KaPointRWResidualY:
            r2 = tokens.GetNumber();
            break;
        case KaPointRWRedu3:
        case KaPointRWResidualZ:
            r3 = tokens.GetNumber();
            break;
        case KaPointRWColor:
            m_color = static_cast<std::uint32_t>(tokens.GetInt());
            break;
        case KaPointRWImageCount:
            m_imageCount = static_cast<short>(tokens.GetInt());
            break;
        case KaPointRWVx:
            vx = static_cast<float>(tokens.GetNumber());
            break;
        case KaPointRWVy:
            vy = static_cast<float>(tokens.GetNumber());
            break;
        case KaPointRWVz:
            vz = static_cast<float>(tokens.GetNumber());
            break;
        case KaPointRWSkip:
            // A skipped column may hold a token of any type except a brace or the end of the file,
            // so skipping cannot run past the end of a block.
            RequireValueToken(tokens.GetParser());
            tokens.Next();
            break;
        // A code without a case takes no token, so the next column reads the one that is current
        // now.
        default:
            break;
        }
    }
    return 1;
}
