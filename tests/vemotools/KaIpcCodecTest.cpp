/*
 * Pins down the little-endian byte layout of the messages two programs exchange, and what a
 * decoder has to refuse. The round-trip tests encode a filled object, compare chosen bytes or
 * sizes, decode into a fresh object and compare that with the one sent. The refusal test goes
 * through KaIpcDelivery instead, which takes a message id with its payload and keeps the decoded
 * values as members. Encoding a point, a list or a plane gives an optional that is empty on
 * failure; stations and heights give their bytes directly.
 */
#include "core/container/KaLittleEndian.h"
#include "core/geometry/KaPlane.h"
#include "core/points/KaPointList.h"
#include "tests/core/points/PointSamples.h"
#include "vemotools/ipc/KaIpcCodec.h"
#include "vemotools/ipc/KaIpcDelivery.h"
#include "vemotools/ipc/KaIpcMessageId.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using CodecBytes = std::vector<unsigned char>;

// "Türe" and a door (U+1F6AA), which UTF-16 carries as a surrogate pair.
const std::wstring kDoorName = L"T\u00fcre\U0001F6AA";

// 4711 is 0x1267, so its two low bytes differ and a swapped byte order would show in the encoded
// id.
KaPoint EveryFieldSet() { return FullPoint(4711, kDoorName); }

CodecBytes Encoded(const KaPoint& point)
{
    const auto bytes = KaIpcCodec::Encode(point);
    // A failed encoding is reported here and gives an empty vector, so the caller goes on without
    // reading an empty optional.
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(CodecBytes{});
}

TEST(KaIpcCodec, PointWithEveryFieldAndANameBeyondTheBasicPlaneComesBackWhole)
{
    const KaPoint sent = EveryFieldSet();
    const CodecBytes bytes = Encoded(sent);

    // The id, then the name as UTF-16LE with its surrogate pair and the end unit.
    const CodecBytes head = {0x67, 0x12, 0x00, 0x00, 'T', 0, 0xFC, 0, 'r', 0, 'e', 0, 0x3D, 0xD8, 0xAA, 0xDE, 0, 0};
    // Asserted first, because begin() + head.size() would run past the end of a shorter vector.
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(CodecBytes(bytes.begin(), bytes.begin() + head.size()), head);
    // kMinRecordSize already counts the end unit of an empty name. This name adds six units of two
    // bytes: four letters and the pair. U+1F6AA less 0x10000 is 0xF6AA; its upper ten bits 0x3D
    // give 0xD83D, its lower ten bits 0x2AA give 0xDEAA.
    EXPECT_EQ(bytes.size(), KaPoint::kMinRecordSize + 2 * 6);

    KaPoint received;
    ASSERT_TRUE(KaIpcCodec::Decode(bytes, received));
    ExpectSamePoint(received, sent);
    EXPECT_EQ(received.GetSpare(), sent.GetSpare());
}

TEST(KaIpcCodec, ListOfThreePointsComesBackInOrder)
{
    KaPointList sent;
    sent.Add(new KaPoint(1, 1, 2, 3))->SetName(L"A");
    sent.Add(EveryFieldSet());
    sent.Add(new KaPoint(3, -1, -2, -3, 4));
    const auto bytes = KaIpcCodec::Encode(sent);
    ASSERT_TRUE(bytes);
    // The count leads the list as a signed 64-bit number, ahead of the points.
    EXPECT_EQ(KaFromLittleEndian<std::int64_t>(bytes->data()), 3);

    KaPointList received;
    received.Add(new KaPoint(99)); // replaced, not kept
    ASSERT_TRUE(KaIpcCodec::Decode(*bytes, received));
    ExpectSameList(received, sent);
}

TEST(KaIpcCodec, PlaneComesBackWithNumberNameFlagsAndCoefficients)
{
    KaPlane sent;
    sent.SetId(6);
    sent.SetName(L"Wand S\u00fcd");
    sent.SetFlag(KaPlane::kFlagActive);
    // 0.6 and -0.8 have no exact binary form, yet they are compared without a tolerance below: the
    // codec has to carry the bits of a double unchanged.
    sent.A() = 0.6;
    sent.B() = -0.8;
    sent.C() = 0;
    sent.D() = -12.5;
    const auto bytes = KaIpcCodec::Encode(sent);
    ASSERT_TRUE(bytes);

    KaPlane received;
    ASSERT_TRUE(KaIpcCodec::Decode(*bytes, received));
    EXPECT_EQ(received.GetId(), 6u);
    EXPECT_EQ(received.GetName(), L"Wand S\u00fcd");
    EXPECT_EQ(received.GetFlag(), KaPlane::kFlagActive);
    EXPECT_EQ(received.A(), 0.6);
    EXPECT_EQ(received.B(), -0.8);
    EXPECT_EQ(received.C(), 0);
    EXPECT_EQ(received.D(), -12.5);
}

TEST(KaIpcCodec, StationTravelsAsFourLittleEndianDoubles)
{
    const KaVemoIpcStationPoint sent{1000.5, 2000.25, 101.125, 1.625};
    const CodecBytes bytes = KaIpcCodec::Encode(sent);
    ASSERT_EQ(bytes.size(), 32u);
    // Each double takes eight bytes in the order x, y, z, instrumentHeight, so y starts at byte 8
    // and the instrument height at byte 24.
    EXPECT_EQ(KaFromLittleEndian<double>(bytes.data() + 8), 2000.25);
    EXPECT_EQ(KaFromLittleEndian<double>(bytes.data() + 24), 1.625);

    KaVemoIpcStationPoint received;
    ASSERT_TRUE(KaIpcCodec::Decode(bytes, received));
    EXPECT_EQ(received.x, 1000.5);
    EXPECT_EQ(received.y, 2000.25);
    EXPECT_EQ(received.z, 101.125);
    EXPECT_EQ(received.instrumentHeight, 1.625);
}

TEST(KaIpcCodec, ReflectorHeightIsTheEightBytesOfTheDouble)
{
    const CodecBytes bytes = KaIpcCodec::EncodeReflHeight(1.5);
    // 1.5 is 0x3FF8000000000000 as an IEEE double. With the low byte first, its two non-zero bytes
    // come last.
    EXPECT_EQ(bytes, (CodecBytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F}));
    double height = 0;
    ASSERT_TRUE(KaIpcCodec::DecodeReflHeight(bytes, height));
    EXPECT_EQ(height, 1.5);
}

// Payloads a decoder must refuse, leaving its target as it was.
TEST(KaIpcCodec, PayloadsThatAreNotExactlyOneRecordAreRefused)
{
    const CodecBytes point = Encoded(EveryFieldSet());
    // The name's end unit sits at bytes 16 and 17.
    CodecBytes endless(point.begin(), point.begin() + 16);
    CodecBytes overlong = point;
    overlong.push_back(0);
    CodecBytes shortPoint(point.begin(), point.end() - 1);

    KaPointList one;
    one.Add(new KaPoint(1, 1, 2, 3));
    CodecBytes tooMany = *KaIpcCodec::Encode(one);
    tooMany[0] = 200; // 200 points announced, one there
    CodecBytes negative = *KaIpcCodec::Encode(one);
    // Eight bytes of 0xFF read as the signed 64-bit count -1.
    for (int i = 0; i < 8; ++i)
        negative[i] = 0xFF;

    KaPlane plane;
    plane.A() = 1;
    CodecBytes fourCoefficients = *KaIpcCodec::Encode(plane);
    // The normal's length (3) follows the id (4 bytes), the empty name (2) and the flag word (4).
    fourCoefficients[10] = 4;
    // The added eight bytes supply the fourth number the changed length asks for, so the refusal
    // has to come from the length itself and not from a payload that ends too early.
    fourCoefficients.insert(fourCoefficients.end(), 8, 0);

    const CodecBytes station = KaIpcCodec::Encode(KaVemoIpcStationPoint{1, 2, 3, 4});
    const CodecBytes height = KaIpcCodec::EncodeReflHeight(1.5);

    struct Case {
        const char* what;
        std::uint32_t id;
        CodecBytes payload;
    };
    // Round brackets as in CodecBytes(40, 0) give 40 zero bytes, while braces list the bytes
    // themselves: CodecBytes{0} is one zero byte.
    const Case cases[] = {
        {"point name without its end", KaIpcPoint, endless},
        {"point with a byte too many", KaIpcPoint, overlong},
        {"point a byte short", KaIpcPoint, shortPoint},
        {"list announcing more points than it holds", KaIpcPointList, tooMany},
        {"list with a negative count", KaIpcPointList, negative},
        {"plane with a four-element normal", KaIpcPlane, fourCoefficients},
        {"station of 31 bytes", KaIpcStation, CodecBytes(station.begin(), station.end() - 1)},
        {"station of 40 bytes", KaIpcStation, CodecBytes(40, 0)},
        {"height of 7 bytes", KaIpcReflHeight, CodecBytes(height.begin(), height.end() - 1)},
        {"height of 9 bytes", KaIpcReflHeight, CodecBytes(9, 0)},
        {"request with a payload", KaIpcRequestStationPoint, CodecBytes{0}},
        {"text of an odd number of bytes", KaIpcString, CodecBytes{'a', 0, 'b'}},
        {"message of no known id", 99, CodecBytes{}},
    };
    for (const Case& c : cases) {
        // The targets get known values before decoding. A decoder that wrote to one of them before
        // it noticed the bad payload would change 17, 19 or 20, or the list's count of one.
        KaIpcDelivery delivery(0, c.id, c.payload);
        delivery.point.SetId(17);
        delivery.list.Add(new KaPoint(18));
        delivery.station.x = 19;
        delivery.reflHeight = 20;
        EXPECT_FALSE(delivery.Decode()) << c.what;
        EXPECT_EQ(delivery.point.GetId(), 17u) << c.what;
        EXPECT_EQ(delivery.list.Count(), 1) << c.what;
        EXPECT_EQ(delivery.station.x, 19) << c.what;
        EXPECT_EQ(delivery.reflHeight, 20) << c.what;
    }
}

TEST(KaIpcCodec, RequestsWithoutPayloadAndWholeTextsAreTaken)
{
    for (const std::uint32_t id : {KaIpcRequestPointList, KaIpcRequestCurrentPlane, KaIpcRequestStationPoint, KaIpcMeasureAll}) {
        KaIpcDelivery delivery(0, id, {});
        EXPECT_TRUE(delivery.Decode()) << id;
    }
    // A text has no end unit here: two UTF-16 units make four bytes. The three bytes in the
    // refusal test cut a unit in half.
    const CodecBytes text = {'a', 0, 'b', 0};
    KaIpcDelivery delivery(0, KaIpcString, text);
    EXPECT_TRUE(delivery.Decode());
}

} // namespace
