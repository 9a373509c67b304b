#include "platform/ModuleLoader.h"
#include "platform/VersionInfo.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using kaplat::ModuleLoader;
using kaplat::VersionInfo;

void ExpectTestModuleBlock(const std::optional<VersionInfo>& info)
{
    ASSERT_TRUE(info);
    EXPECT_EQ(info->FileVersion(), (std::array<uint16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(info->ProductVersion(), (std::array<uint16_t, 4>{9, 0, 0, 0}));
    EXPECT_EQ(info->Translations(), std::vector<uint32_t>{0x040904E4});
    EXPECT_EQ(info->Query("\\StringFileInfo\\040904e4\\FileDescription"), "Prüfmodul \"A\\B\"");
    EXPECT_EQ(info->Query("\\stringfileinfo\\040904E4\\originalfilename"), "platform_test_module.so");
    EXPECT_FALSE(info->Query("\\StringFileInfo\\040704b0\\FileDescription"));
}

TEST(ModuleLoader, LoadsByPathFindsSymbolsAndUnloads)
{
    ModuleLoader module;
    const auto relative = std::filesystem::relative(TEST_MODULE);
    ASSERT_TRUE(module.Load(relative.string())) << module.Error();
    EXPECT_EQ(module.Path(), std::filesystem::path(TEST_MODULE).lexically_normal().string());
    auto answer = reinterpret_cast<int (*)()>(module.Symbol("kaso_test_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(module.Symbol("kaso_missing"), nullptr);
    EXPECT_TRUE(module.Unload());
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_EQ(module.Symbol("kaso_test_answer"), nullptr);

    EXPECT_FALSE(module.Load(std::string(TEST_MODULE) + ".missing"));
    EXPECT_FALSE(module.Error().empty());
}

TEST(VersionInfo, BlockReadsTheSameFromFileAndLoadedModule)
{
    ExpectTestModuleBlock(VersionInfo::FromFile(TEST_MODULE));
    ModuleLoader module;
    ASSERT_TRUE(module.Load(TEST_MODULE));
    ExpectTestModuleBlock(VersionInfo::FromModule(module.Handle()));
}

TEST(VersionInfo, ModulesAndFilesWithoutABlockHaveNone)
{
    EXPECT_FALSE(VersionInfo::FromFile("/proc/self/exe"));
    EXPECT_FALSE(VersionInfo::FromFile(std::string(TEST_MODULE) + ".missing"));
    const ScopedTempFolder folder;
    const std::string text = folder.Path("not-a-module.txt");
    std::ofstream(text) << "\x7f" "ELF not really";
    EXPECT_FALSE(VersionInfo::FromFile(text));

    // The platform library has no block of its own; the test module's dependencies are not searched.
    ModuleLoader module;
    ASSERT_TRUE(module.Load(PLATFORM_LIBRARY));
    EXPECT_FALSE(VersionInfo::FromModule(module.Handle()));
}

TEST(VersionInfo, ParseRejectsMalformedBlocks)
{
    const std::string ok = "KaVemoVersion 1\n\\FixedFileVersion=1.2\n\\VarFileInfo\\Translation=0407 04b0, 0409 04e4\n";
    const auto info = VersionInfo::Parse(ok);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->FileVersion(), (std::array<uint16_t, 4>{1, 2, 0, 0}));
    EXPECT_EQ(info->Translations(), (std::vector<uint32_t>{0x040704B0, 0x040904E4}));

    for (const char* bad : {"", "KaVemoVersion 2\n", "KaVemoVersion 1\nname=value\n",
                            "KaVemoVersion 1\n\\FixedFileVersion=1.2.3.4.5\n", "KaVemoVersion 1\n\\FixedFileVersion=70000\n",
                            "KaVemoVersion 1\n\\VarFileInfo\\Translation=0407\n", "KaVemoVersion 1\n\\NoValue\n"})
        EXPECT_FALSE(VersionInfo::Parse(bad)) << bad;
}

} // namespace
