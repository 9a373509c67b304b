#include "core/util/KaVemoHelp.h"

#include "platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(OnlineHelp, TheChapterOfTheNewestLivingHelpObjectIsCurrent)
{
    EXPECT_EQ(KaVemoHelp::GetCurrentChapter(), 0);
    auto five = std::make_unique<KaVemoHelp>(5);
    auto seven = std::make_unique<KaVemoHelp>(7);
    EXPECT_EQ(KaVemoHelp::GetCurrentChapter(), 7);
    five->SetActive();
    five->SetActive();
    EXPECT_EQ(KaVemoHelp::GetCurrentChapter(), 5);
    seven.reset();
    EXPECT_EQ(KaVemoHelp::GetCurrentChapter(), 5);
    five.reset();
    EXPECT_EQ(KaVemoHelp::GetCurrentChapter(), 0) << "5 was on the stack once only";
}

TEST(OnlineHelp, OpensTheSiteOfTheDefaultLanguage)
{
    std::vector<std::string> opened;
    const auto previous = kaplat::UrlOpener::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const std::string german = KaVemoHelp::GetRoot(KasoHelpLang::German);
    const std::string english = KaVemoHelp::GetRoot(KasoHelpLang::English);
    EXPECT_NE(german, english);
    EXPECT_EQ(german.back(), '/');

    KaVemoHelp::OpenHelpWebsite(KasoHelpLang::NotSet);
    KasoHelpLang::SetDefaultLanguage(KasoHelpLang::English);
    KasoHelpLang::SetDefaultLanguage(KasoHelpLang::NotSet);
    const KaVemoHelp chapter(4);
    KaVemoHelp::OpenHelpWebsite(KasoHelpLang::NotSet);
    KaVemoHelp::OpenHelpWebsite(KasoHelpLang::German);
    KasoHelpLang::SetDefaultLanguage(KasoHelpLang::German);
    kaplat::UrlOpener::SetOpener(previous);
    EXPECT_EQ(opened, (std::vector<std::string>{german, english, german}));
}

} // namespace
