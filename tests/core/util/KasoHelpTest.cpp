#include "tests/support/CapturedDebugOutput.h"
#include "tests/support/TempRegistry.h"

#include "core/util/KaHelpSites.h"
#include "core/util/KaVemoHelp.h"
#include "core/util/KasoHelp.h"
#include "platform/Registry.h"
#include "platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lang = KasoHelpLang;

// Records the addresses the help opens, answering with `opens`, for the object's life.
class RecordingUrlOpener {
public:
    explicit RecordingUrlOpener(bool opens = true)
    {
        m_previous = kaplat::UrlOpener::SetOpener([this, opens](const std::string& url) {
            urls.push_back(url);
            return opens;
        });
    }
    ~RecordingUrlOpener() { kaplat::UrlOpener::SetOpener(m_previous); }
    RecordingUrlOpener(const RecordingUrlOpener&) = delete;
    RecordingUrlOpener& operator=(const RecordingUrlOpener&) = delete;

    std::vector<std::string> urls;

private:
    kaplat::UrlOpener::Opener m_previous;
};

// Keeps the process-wide default language of one test from the others.
class RestoredDefaultLanguage {
public:
    ~RestoredDefaultLanguage() { Lang::SetDefaultLanguage(m_saved == Lang::NotSet ? Lang::German : m_saved); }

private:
    Lang::Language m_saved = Lang::GetDefaultLanguage();
};

const std::wstring kKasoGerman = L"https://help.dravenko.de/kasoplanum/de/";
const std::wstring kKasoEnglish = L"https://help.dravenko.de/kasoplanum/en/";
const std::wstring kKaVemoGerman = L"https://help.dravenko.de/kavemo/de/";
const std::wstring kKaVemoEnglish = L"https://help.dravenko.de/kavemo/en/";

class KasoHelpTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Every test leaves its help objects destroyed, and with them every chapter.
        EXPECT_EQ(KasoHelp::GetCurrentChapter(), 0);
        EXPECT_EQ(KaVemoHelp::GetCurrentChapter(), 0);
    }

    kasotest::TempRegistry m_registry;
    RestoredDefaultLanguage m_language;
};

TEST_F(KasoHelpTest, ChaptersFollowTheWindowsMadeActive)
{
    EXPECT_EQ(KasoHelp::GetCurrentChapter(), 0);
    std::optional<KasoHelp> five(std::in_place, 5);
    std::optional<KasoHelp> seven(std::in_place, 7);
    EXPECT_EQ(KasoHelp::GetCurrentChapter(), 7);
    seven.reset();
    EXPECT_EQ(KasoHelp::GetCurrentChapter(), 5);
    five.reset();
    EXPECT_EQ(KasoHelp::GetCurrentChapter(), 0);

    // A chapter made active again keeps its place: removing the newest makes the one below it current.
    KasoHelp a(5), b(7), c(9);
    a.SetActive();
    a.SetActive();
    EXPECT_EQ(KasoHelp::GetCurrentChapter(), 5);
    c.Remove();
    EXPECT_EQ(KasoHelp::GetCurrentChapter(), 7);
    b.Remove();
    EXPECT_EQ(KasoHelp::GetCurrentChapter(), 5);
    a.Remove(); // 5 stood on the stack once
    EXPECT_EQ(KasoHelp::GetCurrentChapter(), 0);

    // ChangeTo takes the old chapter off; a copy does not make its chapter current.
    KasoHelp d(3);
    KasoHelp e(4);
    const KasoHelp copy(d);
    EXPECT_EQ(KasoHelp::GetCurrentChapter(), 4);
    e.ChangeTo(6);
    EXPECT_EQ(e.GetChapter(), 6);
    EXPECT_EQ(KasoHelp::GetCurrentChapter(), 6);
    e.Remove();
    EXPECT_EQ(KasoHelp::GetCurrentChapter(), 3);

    // The main program's chapters are kept apart from the manual's.
    KaVemoHelp page(12);
    EXPECT_EQ(KaVemoHelp::GetCurrentChapter(), 12);
    EXPECT_EQ(KasoHelp::GetCurrentChapter(), 3);
}

TEST_F(KasoHelpTest, AddressesOfChaptersAndLanguages)
{
    Lang::SetDefaultLanguage(Lang::English);
    Lang::SetDefaultLanguage(Lang::NotSet); // ignored
    EXPECT_EQ(Lang::GetDefaultLanguage(), Lang::English);

    struct Case {
        int chapter; // 0: no help object
        Lang::Language language;
        std::wstring expected;
    };
    const Case cases[] = {
        {0, Lang::German, kKasoGerman},
        {0, Lang::English, kKasoEnglish},
        {16, Lang::English, kKasoEnglish + L"compute-a-high-density-pointcloud.html"},
        {16, Lang::German, kKasoGerman + L"berechnen-einer-hochdichten-punktewolke.html"},
        {16, Lang::NotSet, kKasoEnglish + L"compute-a-high-density-pointcloud.html"}, // the default
        {16, Lang::Language(7), kKasoGerman + L"berechnen-einer-hochdichten-punktewolke.html"},
        {7, Lang::English, kKasoEnglish + L"configuring-kasoplanum-10.html"},
        {2, Lang::German, kKasoGerman + L"problem-und-fehlerbehebungen.html#fehlermeldungcudaerror"},
        {20, Lang::German, kKasoGerman + L"die-ergaenzungsmessung.html"},
        {25, Lang::English, kKasoEnglish},
        {34, Lang::English, kKasoEnglish + L"define-a-system-of-coordinates.html"},
        {63, Lang::German, kKasoGerman + L"3d-punktwolkenansichten.html#punktabstndebestimmen"},
        {64, Lang::German, kKasoGerman},
    };
    for (const auto& c : cases) {
        std::optional<KasoHelp> help;
        if (c.chapter != 0)
            help.emplace(c.chapter);
        EXPECT_EQ(KasoHelp::GetUrl(c.language), c.expected) << c.chapter << " " << int(c.language);
    }

    // The main program's site has no chapter pages, also while a manual chapter is current.
    KasoHelp manual(16);
    KaVemoHelp page(5);
    EXPECT_EQ(KaVemoHelp::GetUrl(Lang::German), kKaVemoGerman);
    EXPECT_EQ(KaVemoHelp::GetUrl(Lang::NotSet), kKaVemoEnglish);
}

TEST_F(KasoHelpTest, SiteRootsAreSettings)
{
    ASSERT_TRUE(kaplat::Registry::SetText(KaHelpSites::RegistryKey, "KasoRootEnglish", "https://example.invalid/manual"));
    ASSERT_TRUE(kaplat::Registry::SetText(KaHelpSites::RegistryKey, "KaVemoRootGerman", "file:///opt/hilfe/"));
    ASSERT_TRUE(kaplat::Registry::SetText(KaHelpSites::RegistryKey, "KaVemoRootEnglish", ""));

    KasoHelp help(19);
    EXPECT_EQ(KasoHelp::GetUrl(Lang::English), L"https://example.invalid/manual/the-magnfier.html");
    EXPECT_EQ(KasoHelp::GetUrl(Lang::German), kKasoGerman + L"die-messlupe.html");
    EXPECT_EQ(KaVemoHelp::GetRoot(Lang::German), L"file:///opt/hilfe/");
    EXPECT_EQ(KaVemoHelp::GetRoot(Lang::English), kKaVemoEnglish); // empty: the default
    EXPECT_TRUE(m_registry.Messages().empty());
}

TEST_F(KasoHelpTest, OpeningGoesThroughTheUrlOpener)
{
    {
        RecordingUrlOpener opener;
        KasoHelp help(20);
        KasoHelp::OpenHelpWebsite(Lang::English);
        KaVemoHelp page(1);
        KaVemoHelp::OpenHelpWebsite(Lang::German);
        const std::vector<std::string> expected = {
            "https://help.dravenko.de/kasoplanum/en/additional-measurement.html",
            "https://help.dravenko.de/kavemo/de/",
        };
        EXPECT_EQ(opener.urls, expected);
    }

    // A browser that cannot be started is noted in the debug output.
    RecordingUrlOpener failing(false);
    const testsupport::CapturedDebugOutput output;
    KaVemoHelp::OpenHelpWebsite(Lang::English);
    const std::vector<std::string> debug = output.Writes();
    ASSERT_EQ(failing.urls.size(), 1u);
    ASSERT_EQ(debug.size(), 1u);
    EXPECT_NE(debug[0].find("https://help.dravenko.de/kavemo/en/"), std::string::npos);
}

// Runs in a process of its own, where no default language was set yet.
TEST(KasoHelpLanguageTest, WithoutADefaultTheHelpIsGerman)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool german = [] {
                kasotest::TempRegistry registry;
                return Lang::GetDefaultLanguage() == Lang::NotSet && KasoHelp::GetUrl(Lang::NotSet) == kKasoGerman
                       && KaVemoHelp::GetUrl(Lang::NotSet) == kKaVemoGerman;
            }();
            std::exit(german ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
