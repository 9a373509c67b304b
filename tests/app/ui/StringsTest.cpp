/*
 * Checks the program's texts in two languages: the German tables built into the program and its
 * shared libraries against the English language module. GermanTexts merges the German tables by
 * id, and Conversions reduces a text to its printf conversions, so that both languages can be
 * compared by the arguments they read. EveryProblem builds sample problems that KaVemoProblemText
 * tells first in German and, once the module is loaded with true, in English. The language is
 * shared state, so the tests that load the module hold a ScopedLanguageState, and German sentences
 * must be collected before the load.
 */
#include "app/ui/text/KaVemoProblemText.h"
#include "app/ui/text/KaVemoStrings.h"

#include "core/util/KaTextCodec.h"
#include "langres/KaLanguageModule.h"
#include "tests/support/ScopedLanguageState.h"
#include "tests/support/TempRegistry.h"
#include "uikit/KaUiTexts.h"
#include "vemotools/ui/KaVemoToolsTexts.h"

#include "platform/AsideFile.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <map>
#include <vector>
#include <string>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace strings_test {
namespace {

// Every German text of the program by id: its own table and those of the shared libraries it shows.
std::map<std::uint32_t, std::string> GermanTexts()
{
    std::map<std::uint32_t, std::string> texts;
    for (const KaStringEntry& entry : KaVemoBuiltInStrings().Entries()) {
        // A duplicate id fails the test without stopping the merge: the later text replaces the
        // earlier one, and further clashes are still reported.
        EXPECT_EQ(texts.count(entry.id), 0u) << "id used twice: " << entry.id;
        texts[entry.id] = entry.text;
    }
    // The shared libraries' ids live in the same number space as the program's own, because the
    // module is searched by id alone.
    for (const auto& table : {KaUiTexts::GermanTexts(), KaVemoToolsTexts::GermanTexts()}) {
        for (const KaUiTextEntry& entry : table) {
            EXPECT_EQ(texts.count(entry.id), 0u) << "id used twice: " << entry.id;
            // These tables hold wide text while the program's own holds narrow text; storing both
            // as narrow lets them be compared with the module's entries.
            texts[entry.id] = wstring2string(entry.german);
        }
    }
    return texts;
}

// The printf conversions of a text, in order ("%ls%zu"), without "%%".
std::string Conversions(const std::string& text)
{
    // For "%5.2f m, %d%%" the result is "%5.2f%d": the plain text and the escaped percent sign
    // drop out.
    std::string conversions;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        // Both signs are skipped together. Otherwise the second would start a conversion of its
        // own, and "5%% of" would yield "% o".
        if (i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        // Runs over flags, width, precision and length modifiers and stops at the conversion
        // letter: in "%ls" the "l" is passed and the "s" ends it.
        while (end < text.size() && std::string_view("-+ #0123456789.*hlzjt").find(text[end]) != std::string::npos)
            ++end;
        // For a "%" at the very end of the text, end equals the size; substr clips the count, so
        // the lone sign is returned and nothing is read past the end.
        conversions += text.substr(i, end + 1 - i);
        i = end;
    }
    return conversions;
}

TEST(KaVemoStrings, TheEnglishModuleHasEveryGermanTextAndNoOther)
{
    kasotest::TempRegistry registry;
    ScopedLanguageState language;
    // Loaded with false, the module is reachable through its handle while KaVemoString still
    // answers in German; the last two checks depend on that.
    ASSERT_TRUE(LoadLanguageModule(L"" KAVEMO_BIN_DIR "/KaVemo_English.so", false));
    const KaResourceHandle english = GetLanguageResourceHandle();
    ASSERT_NE(english, nullptr);
    const std::map<std::uint32_t, std::string> german = GermanTexts();
    for (const auto& [id, text] : german) {
        const char* translated = english->Find(id);
        EXPECT_NE(translated, nullptr) << "not translated: " << id << " " << text;
        if (translated) {
            // Both languages are formatted with the same arguments, so type and order must agree:
            // "%d" in place of "%ls" would read the wrong argument.
            EXPECT_EQ(Conversions(translated), Conversions(text)) << id << " " << translated;
        }
    }
    // The opposite direction finds entries left in the module after their German text was removed
    // or renumbered.
    for (const KaStringEntry& entry : english->Entries())
        EXPECT_EQ(german.count(entry.id), 1u) << "no German text: " << entry.id << " " << entry.text;
    EXPECT_EQ(KaVemoString(kStrClose), L"Schlie\u00dfen");
    SetResourceHandle(english);
    EXPECT_EQ(KaVemoString(kStrClose), L"Close");
}

// No text of either language stands a full stop apart from its sentence or ends in more than three dots.
TEST(KaVemoStrings, NoTextHasAStrayFullStop)
{
    kasotest::TempRegistry registry;
    ScopedLanguageState language;
    ASSERT_TRUE(LoadLanguageModule(L"" KAVEMO_BIN_DIR "/KaVemo_English.so", false));
    const KaResourceHandle english = GetLanguageResourceHandle();
    ASSERT_NE(english, nullptr);
    std::vector<std::string> texts;
    for (const auto& [id, text] : GermanTexts())
        texts.push_back(text);
    for (const KaStringEntry& entry : english->Entries())
        texts.push_back(entry.text);
    // " ." that begins no ellipsis.
    const auto strayStop = [](const std::string& text) {
        // "Ende ." is stray because nothing follows the dot, and "a . b" because a space does; "a
        // ..." passes because a second dot follows.
        for (std::size_t at = text.find(" ."); at != std::string::npos; at = text.find(" .", at + 1))
            if (at + 2 >= text.size() || text[at + 2] != '.')
                return true;
        return false;
    };
    for (const std::string& text : texts) {
        EXPECT_FALSE(strayStop(text)) << text;
        EXPECT_EQ(text.find("...."), std::string::npos) << text;
    }
}

// The shared libraries' texts follow the lookup the program installs; without one, or for a text it lacks,
// they are German.
TEST(KaVemoStrings, SharedTextsComeFromTheProgramsLookup)
{
    EXPECT_EQ(KaVemoToolsTexts::Get(kVtColumnActive), L"Aktiv");
    // This lookup knows a single id and answers the others with an empty string, which stands for
    // "no text here" and leads Get back to German.
    const KaUiTexts::Lookup previous = KaUiTexts::SetLookup([](std::uint32_t id) {
        return id == kVtColumnActive ? std::wstring(L"Active") : std::wstring();
    });
    EXPECT_EQ(KaVemoToolsTexts::Get(kVtColumnActive), L"Active");
    EXPECT_EQ(KaVemoToolsTexts::Get(kVtColumnImages), L"Bilder");
    // The checks above are EXPECT, not ASSERT, so this line is reached even if one fails and later
    // tests get the former lookup back.
    KaUiTexts::SetLookup(previous);
    EXPECT_EQ(KaVemoToolsTexts::Get(kVtColumnActive), L"Aktiv");
}

// Every kind of project problem (a point line by each reason), with a detail and without.
std::vector<CVemoProjectProblem> EveryProblem()
{
    std::vector<CVemoProjectProblem> problems;
    // Walking the enumeration by number relies on its values being consecutive up to kLastKind; a
    // kind added within that range is then covered without a change here.
    for (int kind = CVemoProjectProblem::CannotOpen; kind <= CVemoProjectProblem::kLastKind; ++kind) {
        for (const wchar_t* detail : {L"WEIRD", L""}) {
            CVemoProjectProblem problem;
            problem.kind = static_cast<CVemoProjectProblem::Kind>(kind);
            problem.file = L"/home/a/b.vpx";
            problem.line = 17;
            problem.count = 3;
            problem.detail = detail;
            // The empty detail goes with step -1 and error 0, so each kind is also told without
            // any failed step or system reason.
            problem.writeStep = *detail ? static_cast<int>(kaplat::AsideFile::Step::Write) : -1;
            problem.systemError = *detail ? EFBIG : 0;
            // Other kinds give two problems, one per detail; a point line gives one for each
            // reason and detail.
            if (problem.kind != CVemoProjectProblem::PointLine) {
                problems.push_back(problem);
                continue;
            }
            for (int reason = KaPointLineProblem::NoPointNumber; reason <= KaPointLineProblem::kLastReason;
                 ++reason) {
                problem.pointLine.line = 9;
                problem.pointLine.reason = static_cast<KaPointLineProblem::Reason>(reason);
                problem.pointLine.field = 4;
                problem.pointLine.SetText("1 2 abc");
                problems.push_back(problem);
            }
        }
    }
    return problems;
}

// Every kind of project problem has its German sentence in the program's table, and the English module
// translates each; both name the file.
TEST(KaVemoStrings, ProjectProblemsInTheProgramsLanguage)
{
    kasotest::TempRegistry registry;
    ScopedLanguageState language;
    const std::vector<CVemoProjectProblem> problems = EveryProblem();
    std::vector<std::wstring> german;
    for (const CVemoProjectProblem& problem : problems) {
        german.push_back(KaVemoProblemText(problem));
        // The path has 13 characters, so the sentence must have more than 25. A missing text that
        // left little but the file name would fail here.
        EXPECT_GT(german.back().size(), problem.file.size() + 12) << problem.kind << " " << problem.pointLine.reason;
        EXPECT_NE(german.back().find(L"/home/a/b.vpx"), std::wstring::npos) << problem.kind;
    }
    // Loading with true also switches the program's texts, so no SetResourceHandle is needed
    // before the English sentences are made.
    ASSERT_TRUE(LoadLanguageModule(L"" KAVEMO_BIN_DIR "/KaVemo_English.so", true));
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const CVemoProjectProblem& problem = problems[i];
        const std::wstring english = KaVemoProblemText(problem);
        // The same index means the same problem in both lists; equal sentences would mean that the
        // German text is still shown.
        EXPECT_NE(english, german[i]) << problem.kind << " " << problem.pointLine.reason;
        EXPECT_NE(english.find(L"/home/a/b.vpx"), std::wstring::npos) << problem.kind;
    }
    CVemoProjectProblem unknown;
    unknown.kind = CVemoProjectProblem::UnknownRecord;
    unknown.file = L"/home/a/b.vpx";
    unknown.line = 17;
    unknown.detail = L"WEIRD";
    EXPECT_EQ(KaVemoProblemText(unknown), L"\"/home/a/b.vpx\", line 17: the unknown entry \"WEIRD\" is kept as it is.");
    CVemoProjectProblem number = problems.front();
    number.kind = CVemoProjectProblem::PointLine;
    number.pointLine.line = 9;
    number.pointLine.reason = KaPointLineProblem::NotANumber;
    number.pointLine.field = 4;
    number.pointLine.SetText("abc");
    EXPECT_EQ(KaVemoProblemText(number),
              L"\"/home/a/b.vpx\", line 9: \"abc\" in column 4 is no number; the point was not taken.");
}

// A write that failed says which step failed and why in the program's language, German or English alike; a
// reason the table lacks is told by its number.
TEST(KaVemoStrings, AFailedWriteIsToldInTheProgramsLanguage)
{
    kasotest::TempRegistry registry;
    ScopedLanguageState language;
    CVemoProjectProblem tooLarge;
    tooLarge.kind = CVemoProjectProblem::CannotWrite;
    tooLarge.file = L"/home/a/b.COO";
    tooLarge.writeStep = static_cast<int>(kaplat::AsideFile::Step::Write);
    tooLarge.systemError = EFBIG;
    CVemoProjectProblem unconfirmed = tooLarge;
    unconfirmed.kind = CVemoProjectProblem::NotConfirmed;
    unconfirmed.writeStep = static_cast<int>(kaplat::AsideFile::Step::SyncFolder);
    // A number chosen to have no text in the table, unlike EFBIG above, so that the sentence falls
    // back to the bare number.
    unconfirmed.systemError = 4711;
    EXPECT_EQ(KaVemoProblemText(tooLarge), L"\"/home/a/b.COO\" konnte nicht geschrieben werden (Schreiben: Datei zu "
                                           L"groß); die bisherigen Dateien bleiben erhalten.");
    EXPECT_EQ(KaVemoProblemText(unconfirmed), L"\"/home/a/b.COO\" wurde geschrieben, aber das System hat nicht "
                                              L"bestätigt, dass die Datei dauerhaft gespeichert ist (Sichern des "
                                              L"Ordners: Systemfehler 4711).");
    ASSERT_TRUE(LoadLanguageModule(L"" KAVEMO_BIN_DIR "/KaVemo_English.so", true));
    EXPECT_EQ(KaVemoProblemText(tooLarge),
              L"\"/home/a/b.COO\" could not be written (writing: file too large); the files so far are kept.");
    EXPECT_EQ(KaVemoProblemText(unconfirmed), L"\"/home/a/b.COO\" was written, but the system did not confirm that "
                                              L"the file lasts (syncing the folder: system error 4711).");
}

} // namespace
} // namespace strings_test
