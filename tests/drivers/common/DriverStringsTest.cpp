#include "drivers/common/DriverStrings.h"

#include "core/util/KaTextCodec.h"
#include "langres/KaLanguageModule.h"
#include "tests/support/ScopedLanguageState.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

namespace {

// Each driver's English module translates the German texts of the settings dialog and names its own title.
TEST(DriverStrings, EachEnglishModuleTranslatesTheDialogsTexts)
{
    kasotest::TempRegistry registry;
    for (const char* module : {"DrvVemoTrimble", "DrvVemoTrimbleGeodimeter", "DrvVemoTopcon", "DrvVemoLeica"}) {
        ScopedLanguageState language;
        ASSERT_TRUE(LoadLanguageModule(string2wstring(std::string(KAVEMO_BIN_DIR "/") + module + "_English.so"), false));
        const KaResourceHandle english = GetLanguageResourceHandle();
        for (const KaStringEntry& entry : english->Entries()) {
            if (entry.id != kStrTitle) {
                EXPECT_FALSE(DriverString(entry.id).empty()) << module << " " << entry.id << " " << entry.text;
            }
        }
        const char* title = english->Find(kStrTitle);
        ASSERT_NE(title, nullptr) << module;
        EXPECT_NE(std::string(title).find("configuration"), std::string::npos) << module;
        EXPECT_EQ(DriverString(kDlgTextReset), L"R\u00fccksetzen") << "the driver's own texts stay German";
    }
}

} // namespace
