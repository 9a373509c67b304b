// How a session of kavcad ends, as a person at a terminal or a script sees it: every way that leaves kavcad the
// chance saves the drawing, and the exit status tells a session ended by a signal (128 + its number) from one
// that ran to its end. A file read only in part is never saved over without a copy of it beside it.

#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/DxfReader.h"
#include "cadhost/DxfWriter.h"
#include "cadhost/Session.h"
#include "tests/cadhost/DemoDrawing.h"
#include "tests/cadhost/DrawingText.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kavcad_session_end_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::ChildProcess;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of model space in the drawing saved at path, as "x1,y1 x2,y2"; "unreadable" when it cannot be read
// whole.
std::vector<std::string> SavedLines(const std::string& path)
{
    std::wstring warning;
    const std::unique_ptr<AcDbDatabase> drawing = cadhost::DxfReader::Read(path, nullptr, nullptr, &warning);
    if (!drawing || !warning.empty())
        return {"unreadable"};
    std::vector<std::string> lines;
    const auto* model = AcDbBlockTableRecord::cast(drawing->peekObject(drawing->modelSpaceId()));
    for (AcDbObjectId id : model->entityIds()) {
        if (const auto* line = AcDbLine::cast(drawing->peekObject(id))) {
            char text[128];
            std::snprintf(text, sizeof text, "%g,%g %g,%g", line->startPoint().x, line->startPoint().y,
                          line->endPoint().x, line->endPoint().y);
            lines.emplace_back(text);
        }
    }
    return lines;
}

// A terminal session of kavcad with one line drawn, ended while a second LINE command waits for its next point or
// at the command prompt: by the terminal going away, by a key typed, by a signal sent. The first line is in the
// saved drawing each time.
TEST(KavcadSessionEnd, EveryEndSavesTheDrawingAndTheStatusTellsASignal)
{
    enum Action { CloseTerminal, Type, Send };
    const std::string inCommand = "LINE\n0,0\n4,0\n\nLINE\n1,1\n";
    const std::string atPrompt = "LINE\n0,0\n4,0\n\n";
    // The second LINE's prompts: the first LINE shows "Specify next point: " twice already.
    const std::string inCommandShown = "Command: \nSpecify first point: \nSpecify next point: ";
    const std::string atPromptShown = "Specify next point: \nCommand: ";
    const struct {
        const char* name;
        std::string typed;
        std::string shown; // the end comes once this is shown (the terminal shows no answers)
        Action action;
        std::string keys; // typed to end it
        int signal;       // sent to end it
        int status;
        std::string thenShown; // typed keys: once this is shown, thenKeys are typed
        std::string thenKeys;
    } cases[] = {
        {"terminal closed, in a command", inCommand, inCommandShown, CloseTerminal, "", 0, 128 + SIGHUP, "", ""},
        {"terminal closed, at the command prompt", atPrompt, atPromptShown, CloseTerminal, "", 0, 128 + SIGHUP, "",
         ""},
        {"SIGHUP, in a command", inCommand, inCommandShown, Send, "", SIGHUP, 128 + SIGHUP, "", ""},
        {"Ctrl-\\ typed, in a command", inCommand, inCommandShown, Type, "\x1c", 0, 128 + SIGQUIT, "", ""},
        {"SIGQUIT, at the command prompt", atPrompt, atPromptShown, Send, "", SIGQUIT, 128 + SIGQUIT, "", ""},
        {"SIGTERM, in a command", inCommand, inCommandShown, Send, "", SIGTERM, 128 + SIGTERM, "", ""},
        {"SIGTERM, at the command prompt", atPrompt, atPromptShown, Send, "", SIGTERM, 128 + SIGTERM, "", ""},
        // Ctrl-C on the terminal cancels the command and the session goes on, to the end of its input.
        {"Ctrl-C then Ctrl-D typed", inCommand, inCommandShown, Type, "\x03", 0, 0, "*Cancel*\nCommand: ", "\x04"},
        {"QUIT typed", atPrompt, atPromptShown, Type, "QUIT\n", 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTempFolder folder;
        const std::string drawing = folder.Path("aufmass.dxf");
        ChildProcess::Options options;
        options.terminalInput = true;
        options.controllingTerminal = true;
        options.captureErrors = true;
        ChildProcess kavcad(KAVCAD, {"-o", drawing}, options);
        ASSERT_TRUE(kavcad.WaitForText("Command: ")) << kavcad.Output();
        kavcad.Write(c.typed);
        ASSERT_TRUE(kavcad.WaitForText(c.shown)) << kavcad.Output();
        switch (c.action) {
        case CloseTerminal:
            kavcad.CloseInput();
            break;
        case Type:
            kavcad.Write(c.keys);
            if (!c.thenShown.empty()) {
                ASSERT_TRUE(kavcad.WaitForText(c.thenShown)) << kavcad.Output();
                kavcad.Write(c.thenKeys);
            }
            break;
        case Send:
            ASSERT_EQ(::kill(kavcad.Pid(), c.signal), 0);
            break;
        }
        EXPECT_EQ(kavcad.WaitForExit(), c.status) << kavcad.Output();
        EXPECT_THAT(SavedLines(drawing), ElementsAre("0,0 4,0")) << kavcad.Output();
    }
}

// A signal while kavcad reads its drawing ends it at once, also when the read waits for bytes that do not come
// (a pipe in place of the file here); nothing is saved, since nothing was done.
TEST(KavcadSessionEnd, ASignalWhileTheDrawingIsReadEndsKavcadAtOnce)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(::strsignal(signal));
        ScopedTempFolder folder;
        const std::string slow = folder.Path("langsam.dxf");
        const std::string drawing = folder.Path("aufmass.dxf");
        ASSERT_EQ(::mkfifo(slow.c_str(), 0600), 0);
        ChildProcess kavcad(KAVCAD, {"-i", slow, "-o", drawing}, {false, true});
        // The pipe opens for writing once kavcad has opened it for reading.
        int writer = -1;
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] { return (writer = ::open(slow.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; },
            testsupport::kPatience));
        const std::string start = "  0\nSECTION\n  2\nENTITIES\n";
        EXPECT_EQ(::write(writer, start.data(), start.size()), static_cast<ssize_t>(start.size()));

        ASSERT_EQ(::kill(kavcad.Pid(), signal), 0);
        EXPECT_EQ(kavcad.WaitForExit(), 128 + signal) << kavcad.Output();
        EXPECT_THAT(kavcad.Output(), HasSubstr("kavcad: reading " + slow + " stopped by a signal"));
        EXPECT_FALSE(std::filesystem::exists(drawing));
        ::close(writer);
    }
}

// A drawing cut short and saved to its own file: the file as it was stays beside it, under a name that no file
// had, and the message names it; the file itself then holds the whole entities that were read.
TEST(KavcadSessionEnd, ADrawingReadInPartIsNotSavedOverItsFileWithoutACopy)
{
    cadhost::Session session;
    ASSERT_EQ(BuildDemoDrawing(session.Database()), Acad::eOk);
    const std::string whole = cadhost::DxfWriter::ToText(*session.Database());
    const std::string cutText = whole.substr(0, whole.rfind("  0\nEOF"));
    ScopedTempFolder folder;
    const std::string cut = folder.Path("schnitt.dxf");
    const std::string someonesFile = folder.Path("schnitt.orig.dxf");
    const std::string copy = folder.Path("schnitt.orig-2.dxf");
    std::ofstream(cut, std::ios::binary) << cutText;
    std::ofstream(someonesFile, std::ios::binary) << "not to be touched";

    // The same file, named another way.
    ChildProcess kavcad(KAVCAD, {"-i", cut, "-o", folder.Path("./schnitt.dxf")}, {false, true});
    kavcad.CloseInput();
    // The session ran to its end: the cut is told, not counted as a failure.
    EXPECT_EQ(kavcad.WaitForExit(), 0) << kavcad.Output();
    EXPECT_THAT(kavcad.Output(), HasSubstr("kavcad: " + cut + " was read only in part; the file as it was is kept as " +
                                           copy + "\n"));
    EXPECT_EQ(ReadFile(copy), cutText);
    EXPECT_EQ(ReadFile(someonesFile), "not to be touched");
    std::wstring warning;
    const std::unique_ptr<AcDbDatabase> read = cadhost::DxfReader::FromText(cutText);
    const std::unique_ptr<AcDbDatabase> saved = cadhost::DxfReader::Read(cut, nullptr, nullptr, &warning);
    ASSERT_TRUE(read && saved);
    EXPECT_TRUE(warning.empty());
    EXPECT_EQ(DrawingText(*saved), DrawingText(*read));

    // Saved to another file, the cut one stays as it is and no copy is made.
    std::ofstream(cut, std::ios::binary) << cutText;
    ChildProcess again(KAVCAD, {"-i", cut, "-o", folder.Path("neu.dxf")}, {false, true});
    again.CloseInput();
    EXPECT_EQ(again.WaitForExit(), 0) << again.Output();
    EXPECT_EQ(ReadFile(cut), cutText);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("schnitt.orig-3.dxf")));
    EXPECT_THAT(again.Output(), ::testing::Not(HasSubstr("kept as")));
}

// Input that is no drawing or no line, and an output that is no file: a line past the bound is refused at
// once, at little cost, with a message and status 1; a pipe or a device is never saved over (told before the
// session, status 2), also when it is the drawing read.
TEST(KavcadSessionEnd, InputWithoutLinesIsRefusedAndWhatIsNoFileIsNotSavedOver)
{
    ScopedTempFolder folder;
    const std::string oneLine = folder.Path("eine-zeile.dxf");
    std::ofstream(oneLine, std::ios::binary) << std::string(3 * cadhost::DxfReader::kMaxLineBytes, '0');
    const std::string pipe = folder.Path("rohr.dxf");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string drawing = folder.Path("aufmass.dxf");
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {"-i /dev/zero", {"-i", "/dev/zero", "-o", drawing}, 1,
         "kavcad: not a DXF file: line 1 is longer than 65536 bytes\n"},
        {"-i a file of one line", {"-i", oneLine, "-o", drawing}, 1,
         "kavcad: not a DXF file: line 1 is longer than 65536 bytes\n"},
        {"-o a pipe", {"-o", pipe}, 2, "kavcad: " + pipe + " is no regular file; the drawing is not saved over it\n"},
        {"-i and -o one pipe", {"-i", pipe, "-o", pipe}, 2,
         "kavcad: " + pipe + " is no regular file; the drawing is not saved over it\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess kavcad(KAVCAD, c.arguments, {false, true});
        kavcad.CloseInput();
        EXPECT_EQ(kavcad.WaitForExit(), c.status) << kavcad.Output();
        EXPECT_THAT(kavcad.Output(), HasSubstr(c.message));
        EXPECT_FALSE(std::filesystem::exists(drawing));
        EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
    }

    // A command line past the bound ends the input there; what was drawn before it is saved.
    const std::string script = folder.Path("skript.scr");
    std::ofstream(script, std::ios::binary) << "LINE\n0,0\n4,0\n\n" << std::string(70000, 'L') << "\nLINE\n1,1\n2,2\n\n";
    ChildProcess kavcad(KAVCAD, {"-s", script, "-o", drawing}, {false, true});
    kavcad.CloseInput();
    EXPECT_EQ(kavcad.WaitForExit(), 1) << kavcad.Output();
    EXPECT_THAT(kavcad.Output(),
                HasSubstr("kavcad: line 5 of the input is longer than 65536 bytes; the input ends there\n"));
    EXPECT_THAT(SavedLines(drawing), ElementsAre("0,0 4,0"));
}

} // namespace
} // namespace kavcad_session_end_test
