/*
 * Checks the binary form of a camera and of a camera list, written by WriteV9 and read by ReadV9.
 * The fixture keeps the written item and its reader, so a test writes first and then looks at the
 * raw bytes or reads them into another object. Reading does not restore RM but derives it from R0,
 * and the expected cameras are changed to match.
 */
#include "core/photo/camera/KaCamera.h"
#include "core/photo/camera/KaCameraList.h"

#include "tests/core/photo/CameraSamples.h"
#include "tests/support/RecordContainer.h"
#include "tests/support/RecordItemTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

template <class T>
std::string Bytes(T value)
{
    const auto bytes = KaToLittleEndian(value);
    return std::string(bytes.begin(), bytes.end());
}

using CameraRecord = RecordItemTest;

TEST_F(CameraRecord, LayoutIsFieldByFieldLittleEndian)
{
    // The id has two different low bytes, so the byte order shows: 0x0102 is stored as 02 01 00
    // 00.
    KaCamera camera(0x0102, 1.5, 0, 0, 0, 0, 0, "K\u00E4");
    camera.SetFlag(0x5);
    camera.RM = -2.0;
    camera.kind = KaCameraFisheye;
    WriteItem([&](CZipWrapper& z) { camera.WriteV9(&z); });
    const std::string bytes = RestOfItem();
    // A record with an empty name has 222 bytes, terminator included; the two UTF-16 units of this
    // name add 4.
    ASSERT_EQ(bytes.size(), 222u + 4);
    // Id, the name in UTF-16 with its terminator, the flag word.
    EXPECT_EQ(bytes.substr(0, 14), std::string("\x02\x01\0\0K\0\xE4\0\0\0\x05\0\0\0", 14));
    EXPECT_EQ(bytes.substr(14, 8), Bytes(1.5));
    EXPECT_EQ(bytes.substr(226 - 12, 8), Bytes(-2.0)) << "RM is the last double";
    EXPECT_EQ(bytes.substr(226 - 4), Bytes(std::int32_t{13}));

    const KaCamera empty;
    WriteItem([&](CZipWrapper& z) { empty.WriteV9(&z); });
    EXPECT_EQ(reader.ReadBytesLeft(), 222u);
}

TEST_F(CameraRecord, EveryValueButRmRoundTrips)
{
    KaCamera written = FullCamera(77, KaCameraPinholeOpenCVRadialTangential, "Wand \"S\u00FCd\"", 3.0);
    written.SetFlag(0x40);
    WriteItem([&](CZipWrapper& z) { written.WriteV9(&z); });
    KaCamera read;
    ASSERT_TRUE(read.ReadV9(&reader));
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(read.GetFlag(), 0x40);
    // RM is computed while reading: an R0 of 10 would give 21.
    EXPECT_EQ(read.RM, written.R0 * 2.1);
    written.RM = written.R0 * 2.1;
    ExpectSameCamera(read, written, "V9");
}

TEST_F(CameraRecord, DamagedRecordsAreRefused)
{
    const KaCamera written = FullCamera(77, KaCameraTs15, "Ost", 2.0);
    WriteItem([&](CZipWrapper& z) { written.WriteV9(&z); });
    const std::string whole = RestOfItem();
    const KaCamera before = FullCamera(5, KaCameraKaso, "Alt", 9.0);
    // Tries each length short of the whole, so the data end inside each field in turn. The camera
    // must then be as before, without half-read values.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        WriteBytes(whole, size);
        KaCamera camera = before;
        EXPECT_FALSE(camera.ReadV9(&reader)) << "cut to " << size << " bytes";
        ExpectSameCamera(camera, before, "cut to " + std::to_string(size));
    }

    // A list record that announces more cameras than it holds, or a negative number of them.
    for (std::int64_t count : {std::int64_t{-1}, std::int64_t{2}, std::int64_t{1} << 40}) {
        WriteItem([&](CZipWrapper& z) {
            z.WriteValue(count);
            written.WriteV9(&z);
        });
        KaCameraList list;
        EXPECT_FALSE(list.ReadV9(&reader)) << count;
        // One whole camera follows the count, so at most that one may be in the list after the
        // failure.
        EXPECT_LE(list.Count(), 1) << count;
    }
}

TEST_F(CameraRecord, ListsRoundTripInOrder)
{
    KaCameraList written;
    written.Add(FullCamera(3, KaCameraKaso, "A", 1.0));
    written.Add(FullCamera(1, KaCameraFisheye, "B", 2.0));
    WriteItem([&](CZipWrapper& z) { written.WriteV9(&z); });
    KaCameraList read;
    // Reading appends: this camera stays first, 1 + 2 = 3 are expected, and the comparison starts
    // at the second.
    read.Add(KaCamera(9, 1, 0, 0, 0, 0, 0, "vorher"));
    ASSERT_TRUE(read.ReadV9(&reader));
    ASSERT_EQ(read.Count(), 3);
    EXPECT_EQ(read.First()->GetId(), 9u);
    const KaCamera* camera = read.First()->Next();
    for (const KaCamera* original = written.First(); original; original = original->NextConst(), camera = camera->NextConst()) {
        KaCamera expected = *original;
        expected.RM = expected.R0 * 2.1;
        ExpectSameCamera(*camera, expected, "list");
    }
}

} // namespace
