/*
 * Checks how a saved language leads to a loaded module and which text KaLoadString then returns.
 * The fixture gives each test its own registry and names the test module; a test saves a language
 * with Choose(), calls InitLanguageModule() and compares handles, texts and shown messages. The
 * saved setting decides what gets loaded, so Choose() has to come first. The path and module file
 * tests do without the fixture.
 */
#include "langres/CResourceDll.h"
#include "langres/CTemporaryResourceOverride.h"
#include "langres/KaLanguageModule.h"
#include "langres/KaModuleFile.h"

#include "tests/support/ScopedLanguageState.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Id 1 is also in the English module with another text, while id 3 is only here, which lets the
// tests tell a translated text from a fallback.
constexpr KaStringEntry kBuiltIn[] = {{1, "Hallo"}, {2, "Zwei"}, {3, "Nur deutsch"}};
const KaStringTable kGerman{std::span<const KaStringEntry>(kBuiltIn)};

// The empty wide literal joins with the macro's narrow one and makes the whole string wide.
const std::wstring kModule = L"" LANG_TEST_MODULE;

class LanguageModule : public testing::Test {
protected:
    // The members are built before this body runs, so m_state already exists when the name is set.
    LanguageModule() { SetLanguageModuleName(kModule); }

    // A failed ASSERT_TRUE leaves only this helper; the calling test carries on.
    void Choose(const char* language) { ASSERT_TRUE(SaveLanguageSetting(string2wstring(language))); }
    std::wstring Text(std::uint32_t id, const KaResourceLibrary* library = nullptr) const
    {
        return KaLoadString(id, kGerman, library);
    }

    kasotest::TempRegistry m_registry;
    ScopedLanguageState m_state;
};

TEST(LanguageModulePath, JoinsFolderBaseLanguageAndExtension)
{
    struct Case {
        const wchar_t* module;
        const wchar_t* language;
        const wchar_t* extension;
        const wchar_t* expected;
    };
    // A given extension replaces the module's own, an empty one keeps it, and the dot in the
    // folder ka.vemo is not taken for the start of an extension.
    const Case cases[] = {
        {L"/opt/kavemo/KaVemo", L"English", L".so", L"/opt/kavemo/KaVemo_English.so"},
        {L"/opt/kavemo/DrvVemoTrimble.vdx", L"English", L".so", L"/opt/kavemo/DrvVemoTrimble_English.so"},
        {L"C:\\Programme\\KaVemo.exe", L"English", L"", L"C:\\Programme\\KaVemo_English.exe"},
        {L"/opt/ka.vemo/KaVemo", L"Francais", L".so", L"/opt/ka.vemo/KaVemo_Francais.so"},
        {L"KaVemo.exe", L"English", L".so", L"KaVemo_English.so"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeLanguageModulePath(c.module, c.language, c.extension), c.expected) << c.module;
}

TEST_F(LanguageModule, BuildsThePathOnlyForAChosenLanguage)
{
    EXPECT_EQ(BuildLanguageModulePath(kModule), L"");
    Choose("English");
    EXPECT_EQ(BuildLanguageModulePath(kModule), kModule + L"_English.so");
}

TEST_F(LanguageModule, ALanguageNeedsAtLeastThreeCharacters)
{
    // Saving succeeds for all four values, as Choose() asserts; only HasLanguageSetting() draws
    // the line between two characters and three.
    const std::pair<const char*, bool> cases[] = {{"", false}, {"En", false}, {"Eng", true}, {"English", true}};
    for (const auto& [value, chosen] : cases) {
        Choose(value);
        EXPECT_EQ(HasLanguageSetting(), chosen) << value;
    }
}

TEST_F(LanguageModule, WithoutALanguageNothingIsLoadedAndNothingShown)
{
    for (const char* value : {"", "En"}) {
        Choose(value);
        EXPECT_EQ(InitLanguageModule(nullptr, true), 0);
    }
    // Missing means only that no module is loaded, so it is true here although nothing failed and
    // no message appeared.
    EXPECT_TRUE(IsLanguageModuleMissing());
    EXPECT_TRUE(m_registry.Messages().empty());
    EXPECT_EQ(Text(1), L"Hallo");
}

TEST_F(LanguageModule, LoadsTheChosenModuleForTheWholeDeliverable)
{
    Choose("English");
    EXPECT_EQ(InitLanguageModule(nullptr, true), 1);
    EXPECT_FALSE(IsLanguageModuleMissing());
    // Passing true puts the module in force for the whole program, so both handles agree.
    EXPECT_EQ(GetResourceHandle(), GetLanguageResourceHandle());
    EXPECT_EQ(Text(1), L"Hello");
    EXPECT_EQ(Text(3), L"Nur deutsch") << "an id the module lacks falls back to the built-in text";
    EXPECT_EQ(Text(99), L"");
    EXPECT_TRUE(m_registry.Messages().empty());
}

TEST_F(LanguageModule, AModuleThatFailsShowsWhyAndTheGermanTextsStay)
{
    struct Case {
        const char* language;
        const char* reason;
    };
    // Each case stops at a later stage: opening the file, checking its version, finding its string
    // table.
    const Case cases[] = {
        {"Klingon", "No such file or directory"},
        {"NoVersion", "IsValidVersion() failed"},
        {"NoTable", "no string table"},
    };
    for (const Case& c : cases) {
        ScopedLanguageState state;
        SetLanguageModuleName(kModule);
        Choose(c.language);
        // The registry object outlives the rounds and its messages add up, so only the difference
        // shows that this case added exactly one.
        const std::size_t before = m_registry.Messages().size();
        EXPECT_EQ(InitLanguageModule(nullptr, true), 0) << c.language;
        ASSERT_EQ(m_registry.Messages().size(), before + 1) << c.language;
        const std::string& message = m_registry.Messages().back();
        const std::string file = LANG_TEST_MODULE "_" + std::string(c.language) + ".so";
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(message.rfind("Error Loading Language DLL " + file + " \n", 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_NE(message.find("\n\nA part of KASOPLANUM 10 will not switch into the desired language.\n"), std::string::npos);
        EXPECT_TRUE(IsLanguageModuleMissing());
        EXPECT_EQ(GetResourceHandle(), nullptr);
        EXPECT_EQ(Text(1), L"Hallo");
    }
}

TEST_F(LanguageModule, ALibraryGetsTheModuleForItsOwnTextsOnly)
{
    Choose("English");
    KaResourceLibrary library;
    // With a library and false, the handle goes into library.resource and the global one stays
    // null, so the same id gives Hello with the library and Hallo without it.
    EXPECT_EQ(InitLanguageModule(&library, false), 1);
    EXPECT_EQ(library.resource, GetLanguageResourceHandle());
    EXPECT_EQ(GetResourceHandle(), nullptr);
    EXPECT_EQ(Text(1), L"Hallo");
    EXPECT_EQ(Text(1, &library), L"Hello");
}

TEST_F(LanguageModule, WithoutALanguageAModuleLoadedBeforeIsPutBackInForce)
{
    Choose("English");
    // Passing false loads the module without putting it in force, which leaves the global handle
    // for the second call to set.
    ASSERT_EQ(InitLanguageModule(nullptr, false), 1);
    ASSERT_EQ(GetResourceHandle(), nullptr);
    Choose("");
    // The result 0 does not mean German texts: the module loaded earlier still becomes the global
    // one.
    EXPECT_EQ(InitLanguageModule(nullptr, true), 0);
    EXPECT_EQ(GetResourceHandle(), GetLanguageResourceHandle());
    EXPECT_EQ(Text(1), L"Hello");
}

TEST_F(LanguageModule, ScopesSwitchOnlyWithAModuleAndNest)
{
    {
        CResourceDll scope;
        EXPECT_EQ(GetResourceHandle(), nullptr) << "no module loaded: nothing switched";
    }
    EXPECT_EQ(GetResourceHandle(), nullptr);

    Choose("English");
    // The global handle stays null here, so any English text below comes from the scopes alone.
    ASSERT_EQ(InitLanguageModule(nullptr, false), 1);
    constexpr KaStringEntry other[] = {{1, "Servus"}};
    const KaStringTable otherTable{std::span<const KaStringEntry>(other)};
    {
        CResourceDll outer;
        EXPECT_EQ(Text(1), L"Hello");
        {
            CTemporaryResourceOverride inner(&otherTable);
            EXPECT_EQ(Text(1), L"Servus");
            // Goes out of scope before inner does, so the text must return to Hello only after
            // both are gone.
            CTemporaryResourceOverride none(nullptr);
            EXPECT_EQ(Text(1), L"Servus") << "a null handle switches nothing";
        }
        EXPECT_EQ(Text(1), L"Hello");
    }
    EXPECT_EQ(Text(1), L"Hallo");
}

TEST_F(LanguageModule, ListsTheInstalledForeignLanguages)
{
    std::vector<std::wstring> names;
    std::vector<std::wstring> keys;
    // NoVersion and NoTable failed above for reasons other than a missing file, yet only English
    // is counted and listed.
    EXPECT_EQ(EnumLanguageModules(names, keys, kModule, 61000), 1);
    EXPECT_EQ(names, std::vector<std::wstring>{L"English"});
    EXPECT_EQ(keys, std::vector<std::wstring>{L"English"});
}

TEST(ModuleFile, NamesTheProgramAndTheFolder)
{
    const std::wstring program = KaModuleFile::Program();
    // Tied to the name of the test executable; renaming that target breaks this line.
    EXPECT_TRUE(program.ends_with(L"/test_langres")) << wstring2string(program);
    // The address of a function linked into the test program must lead back to the program's own
    // path.
    EXPECT_EQ(KaModuleFile::Of(reinterpret_cast<const void*>(&KaModuleFile::Folder)), program);
    EXPECT_EQ(KaModuleFile::Folder(L"/opt/kavemo/KaVemo"), L"/opt/kavemo/");
    EXPECT_EQ(KaModuleFile::Folder(L"KaVemo"), L"");
}

} // namespace
