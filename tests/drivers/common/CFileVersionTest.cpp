#include "core/util/KaTextCodec.h"
#include "drivers/common/CFileVersion.h"
#include "drivers/common/CSystemInfo.h"
#include "drivers/common/CTestOsVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(CFileVersion, ReadsTheVersionBlockOfAModuleFile)
{
    const CFileVersion version(string2wstring(TEST_DRIVER).c_str());
    ASSERT_TRUE(version.IsValidVersion());
    EXPECT_EQ(version.GetFixedFileVersion(), L"1,2,3,4");
    EXPECT_EQ(version.GetFileVersion(), L"1.2.3.4");
    EXPECT_EQ(version.GetOriginalFilename(), L"DrvVemoTest.vdx");
    EXPECT_EQ(version.GetFileDescription(), L"Testtreiber für Prüfungen");
    EXPECT_EQ(version.GetCompanyName(), L"Dravenko");
    EXPECT_EQ(version.QueryValue(L"ProductName", 0x040704B0), version.GetProductName());
    EXPECT_EQ(version.QueryValue(L"ProductName", 0x040904B0), L"");
    EXPECT_EQ(version.GetLanguage(0x1001), L"German");
    EXPECT_EQ(version.GetLanguage(0x4), L"Deutsch");
    EXPECT_EQ(version.GetLanguage(0x7777), L"ERROR_INVALID_FLAGS");

    VS_FIXEDFILEINFO fixed{};
    ASSERT_TRUE(version.GetFixedInfo(fixed));
    EXPECT_EQ(fixed.signature, 0xFEEF04BDu);
    EXPECT_EQ(fixed.fileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed.fileVersionLS, 0x00030004u);

    CFileVersion copy;
    copy = version;
    EXPECT_EQ(copy.GetFixedFileVersion(), L"1,2,3,4");
}

TEST(CFileVersion, FilesWithoutABlockGiveEmptyTexts)
{
    CFileVersion version(string2wstring(INCOMPLETE_DRIVER).c_str());
    EXPECT_FALSE(version.IsValidVersion());
    EXPECT_EQ(version.QueryValue(L"ProductName"), L"");
    EXPECT_EQ(version.GetFixedFileVersion(), L"");
    EXPECT_EQ(version.GetLanguage(0x1001), L"");
    VS_FIXEDFILEINFO fixed{};
    EXPECT_FALSE(version.GetFixedInfo(fixed));
    EXPECT_FALSE(version.Open(nullptr));
}

TEST(CSystemInfo, SummaryNamesTheSystemAndItsProcessors)
{
    const CSystemInfo info;
    EXPECT_GE(info.GetNbrProcessors(), 1);
    EXPECT_GT(info.TotalPhysRamGB(), 0.0);
    const std::string text = info.GetAsString();
    EXPECT_EQ(text.rfind("OS         : " + CTestOsVersion::GetAsString() + "\nRAM        : ", 0), 0u) << text;
    EXPECT_NE(text.find("\nCPU Cores  : " + std::to_string(info.GetNbrProcessors()) + "; "), std::string::npos);
#if defined(__x86_64__)
    EXPECT_TRUE(info.SSE2());
    EXPECT_NE(text.find("CPU Instr. : MMX SSE SSE2 "), std::string::npos) << text;
#endif
    EXPECT_EQ(text.back(), '\n');
}

} // namespace
