#include "core/container/KaCalcCRC32.h"

#include "ArchiveTools.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(KaCalcCRC32, CrcIsZlibsAndContinuesOverLaterData)
{
    KaCalcCRC32 crc;
    EXPECT_EQ(crc.Crc("abc", 3), 0x352441C2u);
    EXPECT_EQ(crc.GetCrc(), 0x352441C2u);
    EXPECT_EQ(crc.Crc("def", 3), archive_tools::ZlibCrc("abcdef"));

    KaCalcCRC32 copy(crc);
    EXPECT_EQ(copy.GetCrc(), crc.GetCrc());

    EXPECT_EQ(crc.Crc(nullptr, 5), 0u);
    EXPECT_EQ(crc.GetCrc(), 0u);
    EXPECT_EQ(crc.Crc("", 0), 0u);

    std::mt19937 random(7);
    std::string bytes(100000, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    EXPECT_EQ(KaCalcCRC32().Crc(bytes.data(), static_cast<unsigned int>(bytes.size())), archive_tools::ZlibCrc(bytes));
}

TEST(KaCalcCRC32, SingleValueModeGivesTheCrcOfEverythingAdded)
{
    KaCalcCRC32 crc;
    crc.Crc("xyz", 3);
    EXPECT_EQ(crc.Reset(), 0u);
    crc.StartSingleCrc();
    crc.AddCrc("ab", 2);
    crc.AddCrc("c", 1);
    crc.StopSingleCrc();
    EXPECT_EQ(crc.GetCrc(), 0x352441C2u);

    KaCalcCRC32 numbers;
    numbers.StartSingleCrc();
    numbers.AddCrc(0x04030201u);
    numbers.AddCrc(7u);
    numbers.StopSingleCrc();
    EXPECT_EQ(numbers.GetCrc(), archive_tools::ZlibCrc(std::string("\x01\x02\x03\x04\x07\x00\x00\x00", 8)));
}

} // namespace
