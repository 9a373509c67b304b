#include "app/instrument/Circularbuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

std::string Drain(Circularbuffer& ring)
{
    std::string bytes;
    for (std::int32_t c = ring.GetChar(); c >= 0; c = ring.GetChar())
        bytes += static_cast<char>(c);
    return bytes;
}

void Put(Circularbuffer& ring, const std::string& bytes)
{
    for (const char c : bytes)
        ring.PutChar(static_cast<unsigned char>(c));
}

class ByteRecorder : public LinkHdl {
public:
    std::int32_t Record(void* byte)
    {
        bytes += static_cast<char>(reinterpret_cast<std::uintptr_t>(byte));
        return 0;
    }
    std::string bytes;
};

TEST(Circularbuffer, CountsTerminatorsAsBytesPassThrough)
{
    Circularbuffer ring;
    ring.Init(16);
    ring.SetTerminator(';');
    ByteRecorder seen;
    ring.SetByteLink(Link(&seen, &ByteRecorder::Record));

    Put(ring, "1;\xff;"s);
    EXPECT_EQ(ring.GetCount(), 4);
    EXPECT_EQ(ring.GetTerminatorCount(), 2);
    EXPECT_EQ(seen.bytes, "1;\xff;"s);
    EXPECT_EQ(ring.PeekChar(), '1');

    EXPECT_EQ(ring.GetChar(), '1');
    EXPECT_EQ(ring.GetChar(), ';');
    EXPECT_EQ(ring.GetTerminatorCount(), 1);
    EXPECT_EQ(ring.GetChar(), 255) << "0xFF is a byte, not the end of the ring";
    EXPECT_EQ(ring.GetChar(), ';');
    EXPECT_EQ(ring.GetChar(), -1);
    EXPECT_EQ(ring.PeekChar(), -1);
    EXPECT_EQ(ring.GetTerminatorCount(), 0);
    EXPECT_EQ(ring.GetCount(), 0);

    ring.SetByteLink(Link());
    Put(ring, "x");
    EXPECT_EQ(seen.bytes.size(), 4u);
}

TEST(Circularbuffer, WrapsAroundItsEnd)
{
    Circularbuffer ring;
    ring.Init(4);
    ring.SetTerminator('\r');
    for (int round = 0; round < 5; ++round) {
        Put(ring, "ab\r");
        EXPECT_EQ(Drain(ring), "ab\r") << round;
    }
}

struct OverflowCase {
    const char* name;
    std::int32_t size;
    char terminator;
    std::string in;
    std::string kept;
    std::int32_t terminators;
};

TEST(Circularbuffer, FullRingKeepsWholeRecords)
{
    const OverflowCase cases[] = {
        {"record as long as the ring", 4, '\r', "abc\r", "abc\r", 1},
        {"oldest record makes room", 8, '\r', "ab\rcd\refg", "cd\refg", 1},
        {"record longer than the ring", 4, '\r', "abcdefg\rhi\r", "hi\r", 1},
        {"terminator arrives when full", 4, '\r', "abcd\rx\r", "x\r", 1},
        {"without a terminator the oldest byte goes", 4, 0, "abcdef", "cdef", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Circularbuffer ring;
        ring.Init(c.size);
        ring.SetTerminator(c.terminator);
        Put(ring, c.in);
        EXPECT_EQ(ring.GetTerminatorCount(), c.terminators);
        EXPECT_EQ(ring.GetCount(), static_cast<std::int32_t>(c.kept.size()));
        EXPECT_EQ(Drain(ring), c.kept);
    }
}

TEST(Circularbuffer, ResetEndsTheSkippingOfAnOverlongRecord)
{
    Circularbuffer ring;
    ring.Init(4);
    ring.SetTerminator('\r');
    Put(ring, "abcdef");
    ring.Reset();
    Put(ring, "x\r");
    EXPECT_EQ(Drain(ring), "x\r");
}

TEST(Circularbuffer, PutStringStopsOneByteShortOfFull)
{
    Circularbuffer ring;
    ring.Init(5);
    EXPECT_EQ(ring.PutString("ab"), 1);
    EXPECT_EQ(ring.PutString("cdefg"), 0);
    EXPECT_EQ(Drain(ring), "abcd");
    EXPECT_EQ(ring.PutString(""), 1);
    EXPECT_EQ(ring.PutString(nullptr), 1);
    EXPECT_EQ(ring.GetCount(), 0);
}

struct TakeCase {
    std::string in;
    std::int32_t size;
    std::string text;
    std::int32_t result;
    std::string left;
};

TEST(Circularbuffer, GetCBuffStringTakesUpToTheTerminator)
{
    const TakeCase cases[] = {
        {"ab;cd", 10, "ab;", 2, "cd"},
        {"abc", 10, "abc", 3, ""},
        {"abcdef;", 4, "abc", 3, "def;"},
        {"ab;", 4, "ab;", 2, ""},
        {"ab;", 1, "", 0, "ab;"},
        {"", 10, "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in + " / " + std::to_string(c.size));
        Circularbuffer ring;
        ring.Init(16);
        ring.SetTerminator(';');
        Put(ring, c.in);
        std::vector<char> buffer(static_cast<std::size_t>(c.size) + 1, 'X');
        EXPECT_EQ(ring.GetCBuffString(buffer.data(), c.size, ';'), c.result);
        EXPECT_EQ(std::string(buffer.data()), c.text);
        EXPECT_EQ(Drain(ring), c.left);
    }
}

TEST(Circularbuffer, SkipUntilStopsBeforeAByteOfTheSet)
{
    Circularbuffer ring;
    ring.Init(16);
    Put(ring, "xx;a");
    EXPECT_EQ(ring.SkipUntil(";,"), ';');
    EXPECT_EQ(ring.GetCount(), 2);
    EXPECT_EQ(ring.SkipUntil("z"), -1);
    EXPECT_EQ(ring.GetCount(), 0);

    ring.PutChar('y');
    ring.PutChar(0);
    ring.PutChar('z');
    EXPECT_EQ(ring.SkipUntil("z"), 0) << "a 0 byte stops the skipping";
}

} // namespace
