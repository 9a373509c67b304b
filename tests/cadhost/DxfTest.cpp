#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/DxfReader.h"
#include "cadhost/DxfText.h"
#include "cadhost/DxfWriter.h"
#include "cadhost/Session.h"
#include "tests/cadhost/DemoDrawing.h"
#include "tests/cadhost/DrawingText.h"
#include "tests/support/ScopedTempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using ::testing::HasSubstr;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a shell command line; its exit status and what it printed.
int RunShell(const std::string& command, std::string& output)
{
    output.clear();
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CadhostDxfText, EncodesWhatTheCodePageLacksAndControlCharacters)
{
    const struct {
        std::wstring text;
        std::string encoded;
    } cases[] = {
        {L"Türe", "T\xFCre"},
        {L"m²", "m\xB2"},
        {L"Δh", "\\U+0394h"},
        {L"a\nb", "a^Jb"},
        {L"x^y", "x^ y"},
        {L"\U0001F600", "\\U+D83D\\U+DE00"},
        {L"\\P", "\\P"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cadhost::EncodeDxfText(c.text), c.encoded);
        EXPECT_EQ(cadhost::DecodeDxfText(c.encoded), c.text);
    }
    EXPECT_EQ(cadhost::DecodeDxfText("T\xC3\xBCre", true), L"Türe");
}

TEST(CadhostDxf, EveryEntityKindReadsBackAsWritten)
{
    cadhost::Session session;
    ASSERT_EQ(BuildDemoDrawing(session.Database()), Acad::eOk);
    const std::string text = cadhost::DxfWriter::ToText(*session.Database());
    std::wstring error;
    std::size_t skipped = 99;
    std::unique_ptr<AcDbDatabase> back = cadhost::DxfReader::FromText(text, &error, &skipped);
    ASSERT_TRUE(back) << std::string(error.begin(), error.end());
    EXPECT_EQ(skipped, 0u);
    EXPECT_EQ(DrawingText(*back), DrawingText(*session.Database()));
    // Written again, the file is the same but for the handles the reader gave anew.
    EXPECT_EQ(DrawingText(*cadhost::DxfReader::FromText(cadhost::DxfWriter::ToText(*back))), DrawingText(*back));
}

TEST(CadhostDxf, LongMTextIsSplitWithoutBreakingACharacter)
{
    cadhost::Session session;
    std::wstring contents;
    for (int i = 0; i < 300; ++i)
        contents += i % 7 == 0 ? L"Δ" : L"ä";
    {
        AcDbBlockTableRecord* modelSpace = nullptr;
        ASSERT_EQ(acdbOpenObject(modelSpace, session.Database()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* text = new AcDbMText;
        text->setContents(contents.c_str());
        ASSERT_EQ(modelSpace->appendAcDbEntity(text), Acad::eOk);
        text->close();
        modelSpace->close();
    }
    const std::string written = cadhost::DxfWriter::ToText(*session.Database());
    std::unique_ptr<AcDbDatabase> back = cadhost::DxfReader::FromText(written);
    ASSERT_TRUE(back);
    EXPECT_EQ(DrawingText(*back), DrawingText(*session.Database()));
    std::istringstream lines(written);
    std::string line;
    while (std::getline(lines, line))
        EXPECT_LE(line.size(), 250u);
}

TEST(CadhostDxf, ReaderRefusesWhatIsNoDxf)
{
    std::wstring error;
    EXPECT_FALSE(cadhost::DxfReader::FromText("hello\nworld\n", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(cadhost::DxfReader::FromText("", &error));
    EXPECT_FALSE(cadhost::DxfReader::Read("/nonexistent/x.dxf", &error));
    // A file cut in the middle of a pair.
    EXPECT_FALSE(cadhost::DxfReader::FromText("  0\nSECTION\n  2\n", &error));
}

TEST(CadhostDxf, SavingFailsCleanlyAndLeavesTheOldFile)
{
    ScopedTempFolder folder;
    cadhost::Session session;
    const std::string path = folder.Path("drawing.dxf");
    ASSERT_TRUE(session.SaveDxf(path));
    const std::string before = ReadFile(path);
    std::wstring error;
    EXPECT_FALSE(session.SaveDxf(folder.Path("missing/drawing.dxf"), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(path), before);
}

// The drawing that kavcad saves with the demo module passes a real DXF reader's audit and reads back into
// the same entities.
TEST(CadhostKavcad, SavesADrawingThatEzdxfAuditsWithoutError)
{
    ScopedTempFolder folder;
    const std::string script = folder.Path("demo.scr");
    const std::string drawing = folder.Path("demo.dxf");
    {
        std::ofstream out(script);
        out << "DemoZeichnung\nLIST\n";
    }
    std::string output;
    ASSERT_EQ(RunShell(std::string(KAVCAD) + " -p " + DEMO_MODULE + " -s " + script + " -o " + drawing, output), 0)
        << output;
    EXPECT_THAT(output, HasSubstr("Demo module loaded."));
    EXPECT_THAT(output, HasSubstr("Demo drawing: eOk"));

    ASSERT_EQ(RunShell(std::string(PYTHON3) + " -m ezdxf audit " + drawing, output), 0) << output;
    EXPECT_THAT(output, HasSubstr("No errors found")) << output;

    cadhost::Session session;
    ASSERT_EQ(BuildDemoDrawing(session.Database()), Acad::eOk);
    std::unique_ptr<AcDbDatabase> back = cadhost::DxfReader::Read(drawing);
    ASSERT_TRUE(back);
    EXPECT_EQ(DrawingText(*back), DrawingText(*session.Database()));

    // Opened by kavcad and saved again, the drawing keeps every entity.
    const std::string copy = folder.Path("copy.dxf");
    ASSERT_EQ(RunShell(std::string(KAVCAD) + " -i " + drawing + " -o " + copy + " < /dev/null", output), 0) << output;
    std::unique_ptr<AcDbDatabase> again = cadhost::DxfReader::Read(copy);
    ASSERT_TRUE(again);
    EXPECT_EQ(DrawingText(*again), DrawingText(*session.Database()));
}

// --help says how a session ends; a wait that is no number of milliseconds is refused with a message.
TEST(CadhostKavcad, HelpAndAWaitThatIsNoNumber)
{
    const struct {
        const char* arguments;
        int exitCode;
        const char* said;
    } cases[] = {
        {"--help", 0, "the session ends with the script"},
        {"--wait-ms x", 2, "--wait-ms takes milliseconds or -1, not \"x\""},
        {"--wait-ms -2", 2, "--wait-ms takes milliseconds or -1"},
        {"--wait-ms 5ms", 2, "--wait-ms takes milliseconds or -1"},
    };
    for (const auto& c : cases) {
        std::string output;
        EXPECT_EQ(RunShell(std::string(KAVCAD) + " " + c.arguments + " 2>&1 < /dev/null", output), c.exitCode)
            << c.arguments;
        EXPECT_THAT(output, HasSubstr(c.said)) << c.arguments;
    }
}

TEST(CadhostKavcad, RefusesAModuleWithoutEntryPoints)
{
    std::string output;
    EXPECT_EQ(RunShell(std::string(KAVCAD) + " -p " + KAVCAD + " -s /dev/null", output), 1);
    EXPECT_THAT(output, HasSubstr("kavcad:"));
}

} // namespace
