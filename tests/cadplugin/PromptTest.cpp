// Prompts and command-line input: keyword and point prompts, coordinate conversion, typed text and Escape.

#include "cadhost/AcedFunctions.h"
#include "cadhost/Session.h"
#include "cadplugin/AcUiKeyword.h"
#include "cadplugin/AcUiPromptPoint.h"
#include "cadplugin/KaHostInput.h"
#include "cadplugin/KaHostPrintf.h"
#include "core/util/KaCLocale.h"
#include "tests/cadhost/TestCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// A bare host session without plug-in, controller or registry: the prompt functions under test
// need only a running command and its input.
class PromptTest : public ::testing::Test {
protected:
    // Runs body as a command with the answers given.
    void RunWith(std::vector<std::wstring> answers, std::function<void()> body)
    {
        // The command's name goes before the answers, so the session first starts the command and
        // then feeds its prompts. Execute returns after body has run, which is why the tests may
        // capture their locals by reference.
        TestCommand command(0, L"Probe", L"Probe", std::move(body));
        answers.insert(answers.begin(), L"Probe");
        session.Execute(std::move(answers));
    }

    cadhost::Session session;
};

// Two keywords in fixed order: index 0 is Breite or width, index 1 is Unten or bottom. The tests
// below count on these positions.
AcUiKeyword WidthAndBottom()
{
    AcUiKeyword keywords;
    keywords.Add(L"Breite", L"width");
    keywords.Add(L"Unten", L"bottom");
    return keywords;
}

TEST(AcUiKeywordTest, TextsForTheHostAndThePrompt)
{
    const AcUiKeyword keywords = WidthAndBottom();
    // The host gets the localized words, an underscore, then the global words in the same order,
    // each followed by a blank. Without keywords the underscore remains, while the text for the
    // user vanishes together with its brackets.
    EXPECT_EQ(keywords.InitText(), L"Breite Unten _ width bottom ");
    EXPECT_EQ(keywords.DisplayText(), L"[Breite/Unten]");
    EXPECT_EQ(AcUiKeyword().DisplayText(), L"");
    EXPECT_EQ(AcUiKeyword().InitText(), L"_ ");
}

TEST(AcUiKeywordTest, FindPrefersTheGlobalKeyword)
{
    AcUiKeyword keywords;
    keywords.Add(L"x", L"a");
    keywords.Add(L"y", L"b");
    keywords.Add(L"z", L"x");
    // The word x is the localized name of entry 0 and the global name of entry 2, and the global
    // one wins. The localized names are tried only when no global one fits, as for y. Case counts,
    // and an empty input matches nothing.
    const struct {
        std::wstring input;
        int index;
    } cases[] = {{L"x", 2}, {L"a", 0}, {L"y", 1}, {L"X", -1}, {L"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(keywords.Find(c.input), c.index) << c.input;
}

TEST_F(PromptTest, KeywordPromptShowsTheDefaultAndGivesTheIndex)
{
    const struct {
        std::wstring answer;
        bool result;
        int index;
    } cases[] = {
        {L"Selektierte", true, 1},
        {L"sel", true, 1}, // the host completes a unique beginning to the keyword
        {L"Alle", true, 0},
        {L"", true, 0},    // Enter takes the first keyword
        {L"^C", false, 0}, // Escape
    };
    for (const auto& c : cases) {
        // The optional tells a body that never ran from one that returned false. The index starts
        // at -7, a value no case expects, so the 0 after Escape shows that the function writes it
        // even when it fails.
        std::optional<bool> result;
        int index = -7;
        RunWith({c.answer}, [&] {
            result = KaPromptKeyword(index, L"\nKaVemo Coo Punkte übertragen:", L"Alle Selektierte");
        });
        ASSERT_TRUE(result.has_value()) << c.answer;
        EXPECT_EQ(*result, c.result) << c.answer;
        EXPECT_EQ(index, c.index) << c.answer;
    }
    // The first keyword stands in angle brackets as the one Enter takes. The prompt already ends
    // with a colon, so no second one is added.
    EXPECT_THAT(session.Transcript(), HasSubstr(L"\nKaVemo Coo Punkte übertragen: <Alle>/Selektierte "));
    EXPECT_THAT(session.Transcript(), ::testing::Not(HasSubstr(L"übertragen::")));
}

TEST_F(PromptTest, KeywordPromptAddsAColonOnlyWhenMissing)
{
    // A missing colon is added with a blank, and the keyword part begins with a blank of its own.
    // "Test" therefore shows two blanks before <Ja>, and "Test:" only one.
    const struct {
        std::wstring prompt;
        std::wstring keywords;
        std::wstring shown;
    } cases[] = {
        {L"Test", L"Ja Nein", L"Test:  <Ja>/Nein "},
        {L"Test: ", L"Ja Nein", L"Test:  <Ja>/Nein "},
        {L"Test:", L"Ja  Nein", L"Test: <Ja> "}, // the keywords shown end at the first empty one
        {L"Frage", L"", L"Frage: "},
    };
    for (const auto& c : cases) {
        // The first two cases expect the same text, so without clearing the second would pass on
        // the output of the first.
        session.Output().ClearTranscript();
        int index = 0;
        RunWith({L"^C"}, [&] { KaPromptKeyword(index, c.prompt, c.keywords); });
        // The host's cancel mark follows the prompt directly, so matching both together also pins
        // the blanks at the prompt's end.
        EXPECT_THAT(session.Transcript(), HasSubstr(c.shown + L"*Cancel*")) << c.prompt;
    }
}

// The answer is read in whole, however long the keyword is.
TEST_F(PromptTest, LongKeywordsAreReadWhole)
{
    const std::wstring longWord(300, L'W');
    int index = -1;
    bool result = false;
    // Two ways of reading a keyword are tried, here the keyword prompt and below the point prompt.
    // A cut answer would not equal the 300 characters and so give no index 1.
    RunWith({longWord}, [&] { result = KaPromptKeyword(index, L"Wahl", L"Kurz " + longWord); });
    EXPECT_TRUE(result);
    EXPECT_EQ(index, 1);

    AcUiKeyword keywords;
    keywords.Add(L"Kurz", L"short");
    keywords.Add(longWord, L"long" + longWord);
    AcUiPromptPoint prompt;
    int status = 0;
    RunWith({longWord}, [&] { status = prompt.Prompt(L"Punkt", nullptr, &keywords); });
    EXPECT_EQ(status, RTKWORD);
    EXPECT_EQ(prompt.GetKeywordIndex(), 1);
}

TEST_F(PromptTest, PointPromptGivesPointsOrKeywords)
{
    const AcUiKeyword keywords = WidthAndBottom();
    // The keyword index is 0 for points, Enter and Escape too, so it means something only when the
    // status is RTKWORD. Likewise the point stays at the origin unless the status is RTNORM. The
    // underscore in _width asks for the global name.
    const struct {
        std::wstring answer;
        int status;
        int keywordIndex;
        AcGePoint3d point;
    } cases[] = {
        {L"1.5,2,3", RTNORM, 0, {1.5, 2, 3}},
        {L"Unten", RTKWORD, 1, {0, 0, 0}},
        {L"_width", RTKWORD, 0, {0, 0, 0}},
        {L"", RTNONE, 0, {0, 0, 0}},
        {L"^C", RTCAN, 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        AcUiPromptPoint prompt;
        int status = 0;
        RunWith({c.answer}, [&] { status = prompt.Prompt(L"\nTür messen", nullptr, &keywords); });
        EXPECT_EQ(status, c.status) << c.answer;
        EXPECT_EQ(prompt.GetKeywordIndex(), c.keywordIndex) << c.answer;
        EXPECT_TRUE(prompt.GetPoint().isEqualTo(c.point)) << c.answer;
    }
    EXPECT_THAT(session.Transcript(), HasSubstr(L"\nTür messen [Breite/Unten]"));
}

TEST_F(PromptTest, PointsConvertBetweenUserAndWorldCoordinates)
{
    AcGeMatrix3d ucs;
    // A user system with its origin at 10,0,0, its X axis along world Y and its Y axis along world
    // -X. The typed 1,2,3 is then 10-2, 1, 3 in world coordinates, that is 8,1,3. Shift and
    // rotation both show, so leaving out either gives another point.
    ucs.setCoordSystem({10, 0, 0}, AcGeVector3d::kYAxis, -AcGeVector3d::kXAxis, AcGeVector3d::kZAxis);
    ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);

    AcGePoint3d world;
    AcGePoint3d user;
    bool gotWorld = false;
    bool gotUser = false;
    RunWith({L"1,2,3", L"1,2,3"}, [&] {
        // The last argument selects the result's system: true gives world coordinates, false the
        // point as typed.
        gotWorld = KaGetPointPrompt(L"Punkt: ", world, nullptr, true);
        gotUser = KaGetPointPrompt(L"Punkt: ", user, nullptr, false);
    });
    ASSERT_TRUE(gotWorld && gotUser);
    EXPECT_TRUE(world.isEqualTo({8, 1, 3})) << world.x << " " << world.y << " " << world.z;
    EXPECT_TRUE(user.isEqualTo({1, 2, 3}));
    EXPECT_TRUE(KaWcsToUcsStatic(world).isEqualTo({1, 2, 3}));
    EXPECT_TRUE(KaUcsToWcsStatic(user).isEqualTo({8, 1, 3}));
}

TEST_F(PromptTest, CancelledPointPromptLeavesTheOrigin)
{
    // Neither start value is what is expected, so both must be written by the call. A caller
    // cannot rely on its old point after a cancelled prompt.
    AcGePoint3d point(5, 5, 5);
    bool got = true;
    RunWith({L"^C"}, [&] { got = KaGetPointPrompt(L"Punkt: ", point, nullptr, true); });
    EXPECT_FALSE(got);
    EXPECT_TRUE(point.isEqualTo(AcGePoint3d::kOrigin));
}

TEST_F(PromptTest, TypedTextAnswersTheRunningPromptAndEscapeCancelsIt)
{
    std::vector<AcGePoint3d> points;
    std::vector<bool> results;
    // No answers are queued by RunWith; all input is typed from inside the running command. Each
    // blank ends one input, so the first string answers two prompts, and the point without a Z
    // gets 0.
    RunWith({}, [&] {
        // Typed while the command runs, taken by its next prompts; Escape goes before what waits.
        EXPECT_EQ(KaInjectCommandLine(L"1.000000,2.000000 3,4,5 "), 1);
        for (int i = 0; i < 2; ++i) {
            AcGePoint3d point;
            results.push_back(KaGetPointPrompt(L"Punkt: ", point, nullptr, false));
            points.push_back(point);
        }
        // The point is typed first but Escape overtakes it, so the third prompt is cancelled
        // instead of taking 6,7.
        KaInjectCommandLine(L"6,7 ");
        KaPostEscape();
        AcGePoint3d point;
        results.push_back(KaGetPointPrompt(L"Punkt: ", point, nullptr, false));
    });
    EXPECT_THAT(results, ElementsAre(true, true, false));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(points[0].isEqualTo({1, 2, 0}));
    EXPECT_TRUE(points[1].isEqualTo({3, 4, 5}));
}

TEST(KaHostInputTest, WithoutAHostNothingIsTypedOrAsked)
{
    // No session exists in this test. Typing then returns 0 instead of the 1 seen with a host, and
    // the prompt and the conversion return false instead of failing hard.
    EXPECT_EQ(KaInjectCommandLine(L"1,2 "), 0);
    AcGePoint3d point(1, 1, 1);
    EXPECT_FALSE(KaGetPointPrompt(L"Punkt: ", point, nullptr, true));
    EXPECT_FALSE(KaWcsToUcs(point));
}

TEST_F(PromptTest, RealPromptShowsTheValueWithAPointUnderAGermanLocale)
{
    const KaCLocale german(LC_NUMERIC, "de_DE.UTF-8");
    // Checks that the locale is really in force: with a point as decimal separator strtod stops at
    // the comma and returns 1.
    if (std::strtod("1,5", nullptr) != 1.5)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing";
    double value = 1.5;
    bool got = false;
    // Both directions are covered: the default 1.5 is shown with a point and six decimals, and the
    // typed 2.25 is read in full, where strtod under the comma locale would stop at 2.
    RunWith({L"2.25"}, [&] { got = KaGetRealPrompt(L"Höhe", value); });
    EXPECT_TRUE(got);
    EXPECT_DOUBLE_EQ(value, 2.25);
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Höhe <1.500000> "));
}

TEST_F(PromptTest, NumbersOnTheCommandLineShowWithAPointAndNoMinusBeforeZeros)
{
    const KaCLocale german(LC_NUMERIC, "de_DE.UTF-8");
    if (std::strtod("1,5", nullptr) != 1.5)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is missing";
    // At three decimals -0.0004 rounds to zero and would print as -0.000. Only there is the sign
    // dropped; -1.25 keeps it.
    KaHostPrintf(L"\nExport: %ls, %.3f %.3f %.3f", L"STEMPEL", 6.0, -0.0004, -1.25);
    EXPECT_THAT(session.Transcript(), HasSubstr(L"\nExport: STEMPEL, 6.000 0.000 -1.250"));
}

TEST_F(PromptTest, LastKeywordIsReadWhole)
{
    const std::wstring longWord(500, L'k');
    std::wstring entered;
    RunWith({longWord}, [&] {
        // The keywords are set in the host directly and apply to the next input request, so
        // acedInitGet must come right before acedGetPoint. The status says only that a keyword was
        // typed; KaGetInput then fetches its text.
        acedInitGet(0, (L"Kurz " + longWord).c_str());
        ads_point point;
        if (acedGetPoint(nullptr, L"Punkt: ", point) == RTKWORD)
            entered = KaGetInput();
    });
    EXPECT_EQ(entered, longWord);
}

} // namespace
