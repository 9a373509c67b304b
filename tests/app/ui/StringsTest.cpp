#include "app/ui/text/KaVemoStrings.h"

#include "langres/KaLanguageModule.h"
#include "tests/support/ScopedLanguageState.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(KaVemoStrings, TheEnglishModuleTranslatesOnlyTextsTheProgramHas)
{
    kasotest::TempRegistry registry;
    ScopedLanguageState language;
    ASSERT_TRUE(LoadLanguageModule(L"" KAVEMO_BIN_DIR "/KaVemo_English.so", false));
    const KaResourceHandle english = GetLanguageResourceHandle();
    ASSERT_NE(english, nullptr);
    EXPECT_GT(english->Entries().size(), 20u);
    for (const KaStringEntry& entry : english->Entries())
        EXPECT_NE(KaVemoBuiltInStrings().Find(entry.id), nullptr) << entry.id << " " << entry.text;
    for (const KaStringEntry& entry : KaVemoBuiltInStrings().Entries())
        EXPECT_NE(english->Find(entry.id), nullptr) << "not translated: " << entry.id << " " << entry.text;
    EXPECT_EQ(KaVemoString(kStrClose), L"Schlie\u00dfen");
    SetResourceHandle(english);
    EXPECT_EQ(KaVemoString(kStrClose), L"Close");
}

} // namespace
