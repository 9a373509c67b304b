/*
 * Stores a single camera in four forms and loads three of them: the simple text record, the
 * keyword block, and the binary record; the fixed-column line is only written. Number formatting
 * goes through small helpers that ignore the locale. The simple and binary readers derive RM from
 * R0, and the keyword reader does so when RM is zero. FitsSimpleRecord tells the list whether the
 * simple form would bring a camera back whole.
 */
#include "core/photo/camera/KaCamera.h"

#include "core/container/CZipWrapper.h"
#include "core/textio/KaQuotedText.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaStreamParser.h"
#include "core/textio/KaWriter.h"
#include "core/util/KaTextCodec.h"

#include <array>
#include <charconv>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>

namespace {

// Shortest text that reads back as the same double.
std::string Number(double value)
{
    char text[32];
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // the error code needs no test.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string Integer(std::int64_t value)
{
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string Quoted(const std::wstring& text) { return '"' + KaEncodeQuotedText(wstring2string(text)) + '"'; }

// A blank, then text right-aligned in width.
std::string Column(const std::string& text, std::size_t width)
{
    // Text longer than the width is kept whole and still set off by the blank. "12" in width 4
    // becomes three blanks and 12.
    return ' ' + std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

// The doubles of the binary record, in record order.
template <class Camera>
auto RecordValues(Camera& c)
{
    // This order is the binary format: WriteV9 and ReadV9 both walk it, so moving or adding a
    // value makes existing records unreadable. The template yields pointers to const for a const
    // camera.
    return std::array{&c.C,  &c.XH, &c.YH, &c.A1, &c.A2, &c.A3, &c.A4, &c.R0,    &c.CV,  &c.XHV, &c.YHV, &c.C1, &c.C2,
                      &c.B1, &c.B2, &c.A5, &c.A6, &c.K1, &c.K2, &c.K3, &c.K4, &c.K5, &c.Omega, &c.SX1, &c.SX2, &c.RM};
}

} // namespace

int KaCamera::Read(KaReaderObject* reader)
{
    KaStreamParser tokens = reader->GetStreamParser();
    const auto id = static_cast<unsigned int>(tokens.GetInt());
    // Values and name are collected before the first member changes, so an exception while reading
    // leaves the camera as it was.
    double values[6];
    for (double& value : values)
        value = tokens.GetNumber();
    const std::wstring name = string2wstring(KaDecodeQuotedText(tokens.GetString()));
    SetId(id);
    C = std::abs(values[0]);
    XH = values[1];
    YH = values[2];
    A1 = values[3];
    A2 = values[4];
    R0 = values[5];
    SetName(name);
    m_cacheInX = m_cacheInY = m_cacheOutX = m_cacheOutY = 0;
    // R0 = 10 gives RM = 21. FitsSimpleRecord compares with this very expression, so both must be
    // changed together.
    RM = R0 * 2.1;
    return 1;
}

int KaCamera::ReadFullData(KaReaderObject* reader)
{
    // Id and name start from the current ones, so a block without "ID" or "NAME" keeps them. The
    // name is encoded first because it is decoded again after the walk.
    std::uint32_t id = GetId();
    std::string name = KaEncodeQuotedText(wstring2string(GetName()));
    // Each keyword writes straight into its variable, and a keyword absent from the block leaves
    // its value alone. "X0" and "Y0" are accepted as other spellings of "XH" and "YH".
    KaReaderObject keywords[] = {
        {"ID", &id},   {"NAME", &name}, {"MD", &kind}, {"C", &C},       {"CV", &CV},   {"XH", &XH},   {"YH", &YH},
        {"X0", &XH},   {"Y0", &YH},     {"XHV", &XHV}, {"YHV", &YHV},   {"A1", &A1},   {"A2", &A2},   {"A3", &A3},
        {"A4", &A4},   {"A5", &A5},     {"A6", &A6},   {"R0", &R0},     {"RM", &RM},   {"C1", &C1},   {"C2", &C2},
        {"B1", &B1},   {"B2", &B2},     {"K1", &K1},   {"K2", &K2},     {"K3", &K3},   {"K4", &K4},   {"K5", &K5},
        {"SX1", &SX1}, {"SX2", &SX2},   {"Omega", &Omega},
    };
    for (KaReaderObject& keyword : keywords)
        reader->RegisterObject(keyword);
    const int result = reader->DoProcess();
    SetId(id);
    SetName(string2wstring(KaDecodeQuotedText(name)));
    if (RM == 0.0)
        RM = R0 * 2.1;
    return result;
}

std::ostream& KaCamera::Write(std::ostream& os) const
{
    os << Integer(GetId());
    for (double value : {C, XH, YH, A1, A2, R0})
        os << ' ' << Number(value);
    return os << ' ' << Quoted(GetName());
}

std::ostream& KaCamera::WriteFullData(std::ostream& os, bool viva) const
{
    os << s8 << "ID" << Integer(GetId()) << Kaendl << s8 << "NAME" << Quoted(GetName()) << Kaendl << s8 << "MD"
       << Integer(kind) << Kaendl;
    const std::pair<const char*, double> values[] = {
        {"C", C},   {"XH", XH}, {"YH", YH}, {"A1", A1}, {"A2", A2}, {"A3", A3}, {"A4", A4}, {"A5", A5},
        {"A6", A6}, {"R0", R0}, {"RM", RM}, {"C1", C1}, {"C2", C2}, {"B1", B1}, {"B2", B2}, {"K1", K1},
        {"K2", K2}, {"K3", K3}, {"K4", K4}, {"K5", K5}, {"SX1", SX1}, {"SX2", SX2}, {"Omega", Omega},
    };
    // The separator goes before every value but the first, found by comparing keyword pointers, so
    // the text ends without one and the caller decides what follows.
    for (const auto& [keyword, value] : values) {
        if (keyword != values[0].first)
            os << Kaendl;
        os << s8 << keyword << Number(value);
    }
    if (viva)
        WriteTS15Data(os << Kaendl);
    return os;
}

std::ostream& KaCamera::WriteTS15Data(std::ostream& os) const
{
    return os << s8 << "CV" << Number(CV) << Kaendl << s8 << "XHV" << Number(XHV) << Kaendl << s8 << "YHV"
              << Number(YHV);
}

std::ostream& KaCamera::WriteGentriFormat(std::ostream& os) const
{
    // Eight significant digits: 50.123456789 is written as 50.123457. This form is therefore not
    // exact, unlike the one from Number.
    const auto eight = [](double value) {
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 8);
        return std::string(text, result.ptr);
    };
    std::string line = Column(Integer(GetId()), 4) + Column(eight(std::abs(C)), 16);
    // With a pair, XH, YH, A1, A2 and R0 are all written as 0, leaving the id and C as the only
    // data. Both branches fill five columns, so the line keeps its layout.
    if (m_pair) {
        for (int i = 0; i < 5; ++i)
            line += Column("0", 16);
    } else {
        for (double value : {XH, YH, A1, A2, R0})
            line += Column(eight(value), 16);
    }
    return os << line;
}

bool KaCamera::FitsSimpleRecord() const
{
    // Read takes the absolute value of C and recomputes RM, so a negative C, even -0.0, or any
    // other RM would not survive the simple record. The equality is exact on purpose of that round
    // trip.
    if (kind != KaCameraKaso || std::signbit(C) || RM != R0 * 2.1)
        return false;
    // A NaN differs from 0.0 and so counts as a value to be kept.
    for (double value : {CV, XHV, YHV, A3, A4, A5, A6, C1, C2, B1, B2, K1, K2, K3, K4, K5, Omega, SX1, SX2}) {
        if (value != 0.0)
            return false;
    }
    return true;
}

// The order is object data, flags, the doubles, then kind, and ReadV9 must follow it. The first
// failed write ends the record, with the earlier parts already written.
bool KaCamera::WriteV9(CZipWrapper* zip) const
{
    if (!zip || !KaObject::WriteV9(zip) || !KaFlag::WriteV9(zip))
        return false;
    for (const double* value : RecordValues(*this)) {
        if (!zip->WriteValue(*value))
            return false;
    }
    return zip->WriteValue(kind);
}

bool KaCamera::ReadV9(CZipWrapper* zip)
{
    // Everything is read into a separate camera, so a damaged record leaves this one unchanged.
    KaCamera read;
    if (!zip || !read.KaObject::ReadV9(zip) || !read.KaFlag::ReadV9(zip))
        return false;
    for (double* value : RecordValues(read)) {
        if (!zip->ReadValue(*value))
            return false;
    }
    if (!zip->ReadValue(read.kind))
        return false;
    // The stored RM has to be read to keep the position in the record, but its value gives way to
    // the one derived from R0.
    read.RM = read.R0 * 2.1;
    CopyValues(read);
    // Clearing all flags first removes those this camera had and the record does not.
    ClearFlag(~0);
    SetFlag(read.GetFlag());
    return true;
}
