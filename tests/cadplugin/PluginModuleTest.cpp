// The plug-in module: its commands and LISP function in the host, the banner, and loading, unloading and
// loading again as the host does it.

#include "cadhost/AcEditor.h"
#include "cadplugin/KaVemoPlugin.h"
#include "langres/KaLanguageModule.h"
#include "platform/Registry.h"
#include "tests/cadplugin/PluginFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedTempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Splits a transcript at its newlines. Blank lines between others are kept as empty strings, so
// positions still count, while a newline at the very end adds no line: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::wstring> ModuleLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::wistringstream in(text);
    for (std::wstring line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class PluginModuleTest : public PluginTest {};

TEST_F(PluginModuleTest, HelpListsTheCommandsWithBothNames)
{
    StartPlugin();
    session.Output().ClearTranscript();
    session.Execute({L"KavHilfe"});
    const std::vector<std::wstring> lines = ModuleLines(session.Transcript());
    // The transcript also echoes other text, so the list is found by its heading and all positions
    // are counted from there. The length check must pass before start is indexed: the heading is
    // start[0], 17 commands follow as start[1] to start[17], and the closing point is start[18].
    const auto start = std::find(lines.begin(), lines.end(), L"KAVemo Commands:");
    ASSERT_NE(start, lines.end());
    ASSERT_GE(lines.end() - start, 19);
    // The index counts commands, not lines, so command 16 is read from start[17]. Names are padded
    // to fixed columns. A name longer than its column, such as (_KavExportBlocksToKaVemo), is
    // shown uncut and moves nothing else.
    const struct {
        int index;
        std::wstring line;
    } cases[] = {
        {0, L"KavHilfe                  (_KavHelp)               "},
        {2, L"KavHoleCoo                (_KavExportCooToAcad)    "},
        {3, L"KavExportBlocks           (_KavExportBlocksToKaVemo)"},
        {4, L"KavSetzeBKS               (_KavSetUCS)             "},
        {10, L"KavTüre                   (_KavDrawDoor)           "}, // padded by characters
        {15, L"KavemoTest2               (_KavemoTest2)           "},
        {16, L"                          (_kavemo)                "}, // no localized name
    };
    for (const auto& c : cases)
        EXPECT_EQ(start[1 + c.index], c.line) << c.index;
    EXPECT_EQ(start[18], L".");
}

TEST_F(PluginModuleTest, CommandsAnswerToBothNamesAndLeaveWithTheModule)
{
    StartPlugin();
    EXPECT_THAT(session.Transcript(),
                HasSubstr(L"\n.\nKASOPLANUM KaVemo Version 2.011 (9.050) (.NET10) 64 Bit kavcad V23.2 - "
                          L"(Release Build) Plugin (9.050)\n\n"));
    ASSERT_NE(KasoPointTransferReactor::Installed(), nullptr);
    // The names are typed in mixed spellings on purpose: upper case with an umlaut for KavTüre,
    // global names with their underscore, lower case. A lookup that folds only ASCII letters would
    // fail at KAVTÜRE.
    session.Execute({L"KAVTÜRE", L"_KavDrawDoor", L"_kavemo", L"KavemoTest2", L"kavemotest1", L"(kavgetstation)"});
    EXPECT_THAT(session.Transcript(), Not(HasSubstr(L"Unknown command")));
    EXPECT_THAT(session.Transcript(), Not(HasSubstr(L"; error")));

    // Unloaded directly, past the fixture, whose m_started stays true. Its destructor will
    // therefore unload again, which is why the plug-in is started once more at the end.
    KaVemoPluginUnload();
    // Emptied so that the messages looked for below can only come from input typed after the
    // unloading. The host reports unknown names in upper case, whatever their spelling when typed.
    session.Output().ClearTranscript();
    session.Execute({L"KavHilfe", L"_KavHelp", L"(KavGetStation)"});
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Unknown command \"KAVHILFE\""));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Unknown command \"_KAVHELP\""));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"; error: no function definition: KAVGETSTATION"));
    EXPECT_EQ(KasoPointTransferReactor::Installed(), nullptr);
    EXPECT_TRUE(session.Editor().reactors().empty());
    StartPlugin(); // the fixture unloads once more at its end
}

// A LISP function that cannot be defined is reported; commands, connection and reactor come all the same.
TEST_F(PluginModuleTest, FailedLispDefinitionStopsOnlyTheLispFunctions)
{
    // Must be set before the start, because the LISP function is defined while the plug-in
    // initializes.
    session.Lisp().SetRefuseDefinitions(true);
    StartPlugin();
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Error ads_defun(): KavGetStation\n"));
    EXPECT_NE(KasoPointTransferReactor::Installed(), nullptr);
    // The command still runs, while the LISP call ends in the same message as after an unloading:
    // the name was never defined.
    session.Execute({L"KavemoTest2", L"(KavGetStation)"});
    EXPECT_THAT(session.Transcript(), Not(HasSubstr(L"Unknown command")));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"no function definition: KAVGETSTATION"));
}

TEST_F(PluginModuleTest, PathOfThePluginFile)
{
    // The plug-in's code is part of this test program here, so the file it finds itself in is the
    // running executable. Both sides are made canonical, since /proc/self/exe is a link.
    const std::wstring path = GetDllPath();
    EXPECT_EQ(std::filesystem::canonical(path), std::filesystem::canonical("/proc/self/exe"));
}

// The module unloads for real (the system no longer holds it), its commands go with it, and it loads again.
TEST_F(PluginModuleTest, ModuleLoadsUnloadsAndLoadsAgainInTheHost)
{
    std::string error;
    // StartPlugin is not called here: the commands come from the module file the host loads, and
    // the fixture's destructor has no plug-in of its own to unload.
    ASSERT_TRUE(session.LoadModule(KAVEMO_PLUGIN_MODULE, &error)) << error;
    session.Execute({L"KavemoTest2", L"(KavGetStation)"});
    EXPECT_THAT(session.Transcript(), Not(HasSubstr(L"Unknown command")));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Kein Standpunkt"));

    ASSERT_TRUE(session.UnloadModule("KaVemoV23"));
    // RTLD_NOLOAD loads nothing and gives a handle only if the library is still resident. Null
    // therefore proves that the last reference to the module is gone, which a successful
    // UnloadModule alone would not.
    EXPECT_EQ(::dlopen(KAVEMO_PLUGIN_MODULE, RTLD_NOW | RTLD_NOLOAD), nullptr);
    // Commands, reactors and watches are registered in the host but lead into the module's code.
    // One left behind would be called at an address that is no longer mapped.
    EXPECT_TRUE(session.Commands().commands().empty());
    EXPECT_TRUE(session.Editor().reactors().empty());
    EXPECT_TRUE(session.Watches().Empty());

    ASSERT_TRUE(session.LoadModule(KAVEMO_PLUGIN_MODULE, &error)) << error;
    session.Output().ClearTranscript();
    session.Execute({L"KavHilfe"});
    EXPECT_THAT(session.Transcript(), HasSubstr(L"KAVemo Commands:"));
    session.UnloadModules();
}

// The language module is looked for beside the plug-in file, wherever that lies, not beside the host program;
// texts it lacks stay German.
TEST_F(PluginModuleTest, LanguageModuleComesFromBesideThePlugin)
{
    ScopedTempFolder folder;
    const std::string plugin = folder.Path("KaVemoV23.brx");
    // The plug-in is copied away from its build folder, so that a language module found there
    // cannot be mistaken for the one beside the copy. The registry value Pruef matches the end of
    // the file name KaVemo_Pruef.so.
    std::filesystem::copy_file(KAVEMO_PLUGIN_MODULE, plugin);
    std::filesystem::copy_file(PLUGIN_TEST_LANGUAGE, folder.Path("KaVemo_Pruef.so"));
    ASSERT_TRUE(kaplat::Registry::SetText(KaLanguageRegistryKey, KaLanguageRegistryValue, "Pruef"));

    std::string error;
    ASSERT_TRUE(session.LoadModule(plugin, &error)) << error;
    session.Output().ClearTranscript();
    // KavCommands exists only as text 9002 of the language module and takes the place of KavHilfe.
    // KavSelPunkt has no text there and keeps its German name, but its prompt is text 9004. The
    // Escape ends that prompt.
    session.Execute({L"KavCommands", L"KavSelPunkt", L"^C"});
    const std::vector<std::wstring> lines = ModuleLines(session.Transcript());
    EXPECT_THAT(lines, Contains(L"KavCommands               (_KavHelp)               "));
    EXPECT_THAT(lines, Contains(L"KavHoleCoo                (_KavExportCooToAcad)    "));
    EXPECT_THAT(session.Transcript(), HasSubstr(L"Pick a point: "));
    EXPECT_THAT(session.Transcript(), Not(HasSubstr(L"Unknown command")));
    // Unloaded by hand because the folder is a local and goes before the fixture's session, which
    // would otherwise still hold a module from it.
    session.UnloadModules();
}

// The same in the host program, whose sanitizer reports any leak by its exit code.
TEST(PluginInKavcadTest, UnloadsAndReloadsWithoutLeaks)
{
    kasotest::TempRegistry registry;
    ipctest::IpcRuntime runtime;
    ScopedTempFolder folder;
    const std::string script = folder.Path("reload.scr");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the host program opens the script.
    std::ofstream(script) << "KavHilfe\nARX\nUnload\nKaVemoV23\nKavHilfe\n(KavGetStation)\nARX\nLoad\n"
                          << KAVEMO_PLUGIN_MODULE << "\nKavHilfe\n(KavGetStation)\nQUIT\n";
    testsupport::ChildProcess kavcad(KAVCAD, {"-p", KAVEMO_PLUGIN_MODULE, "-s", script}, {false, true});
    ASSERT_EQ(kavcad.WaitForExit(), 0) << kavcad.Output();
    const std::string& output = kavcad.Output();
    // The two module prompts divide the output into before, between and after. KavHilfe is typed
    // in all three parts, so a search over the whole output could not tell which call answered.
    const std::size_t unloaded = output.find("Module to unload: KaVemoV23");
    const std::size_t reloaded = output.find("Module file to load: ");
    ASSERT_NE(unloaded, std::string::npos) << output;
    ASSERT_NE(reloaded, std::string::npos) << output;
    // Only the part between the prompts is searched: the failures must fall in the time without
    // the module.
    EXPECT_NE(output.substr(unloaded, reloaded - unloaded).find("Unknown command \"KAVHILFE\""), std::string::npos);
    EXPECT_NE(output.substr(unloaded, reloaded - unloaded).find("no function definition: KAVGETSTATION"),
              std::string::npos);
    // The search starts at the reload, as the list from the first KavHilfe would satisfy it
    // otherwise.
    EXPECT_NE(output.find("KAVemo Commands:", reloaded), std::string::npos);
    // The reloaded LISP function answers; without a main program it has no station.
    EXPECT_NE(output.find("Kein Standpunkt von KaVemo erhalten!\nnil\n", reloaded), std::string::npos);
}

} // namespace
