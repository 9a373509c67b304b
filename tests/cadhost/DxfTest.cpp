#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbMText.h"
#include "cadhost/AcDbText.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/DxfReader.h"
#include "cadhost/DxfText.h"
#include "cadhost/DxfWriter.h"
#include "cadhost/Session.h"
#include "core/util/KaTextCodec.h"
#include "tests/cadhost/DemoDrawing.h"
#include "tests/cadhost/DrawingText.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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
    {
        // A text centred at its alignment point, in a tilted plane.
        AcDbBlockTableRecord* modelSpace = nullptr;
        ASSERT_EQ(acdbOpenObject(modelSpace, session.Database()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
        auto* text = new AcDbText(AcGePoint3d(1, 2, 3), L"20.00", AcDbObjectId::kNull, 0.3, 0.5);
        text->setNormal(AcGeVector3d(0.0005, -0.000125, 1));
        text->setHorizontalMode(AcDb::kTextCenter);
        text->setVerticalMode(AcDb::kTextVertMid);
        text->setAlignmentPoint(AcGePoint3d(1.5, 2.5, 3));
        ASSERT_EQ(modelSpace->appendAcDbEntity(text), Acad::eOk);
        text->close();
        modelSpace->close();
    }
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

// A drawing that comes through a pipe, in more pieces than the pipe holds at once, reads as from its text.
TEST(CadhostDxf, ADrawingReadsFromAPipeToItsEnd)
{
    cadhost::Session session;
    ASSERT_EQ(BuildDemoDrawing(session.Database()), Acad::eOk);
    std::string text = cadhost::DxfWriter::ToText(*session.Database());
    std::string lines;
    for (int n = 0; n < 5000; ++n)
        lines += "  0\nLINE\n  8\n0\n 10\n" + std::to_string(n) + "\n 20\n0\n 30\n0\n 11\n" + std::to_string(n)
                 + "\n 21\n1\n 31\n0\n";
    const std::size_t entitiesEnd = text.rfind("  0\nENDSEC\n");
    ASSERT_NE(entitiesEnd, std::string::npos);
    text.insert(entitiesEnd, lines);
    ASSERT_GT(text.size(), std::size_t{1} << 18);
    const std::unique_ptr<AcDbDatabase> expected = cadhost::DxfReader::FromText(text);
    ASSERT_TRUE(expected);

    ScopedTempFolder folder;
    const std::string pipe = folder.Path("zeichnung.dxf");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] {
        // A reader that goes away fails the write instead of ending the test program.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        // The pipe opens for writing once the reader has opened it; a reader that never does is not waited for.
        int fd = -1;
        if (!testsupport::WaitUntil(
                [&] { return (fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; },
                std::chrono::seconds(20)))
            return;
        ::fcntl(fd, F_SETFL, 0);
        for (std::size_t at = 0; at < text.size();) {
            const ssize_t written = ::write(fd, text.data() + at, text.size() - at);
            if (written <= 0)
                break;
            at += static_cast<std::size_t>(written);
        }
        ::close(fd);
    });
    std::wstring error;
    const std::unique_ptr<AcDbDatabase> read = cadhost::DxfReader::Read(pipe, &error);
    writer.join();
    ASSERT_TRUE(read) << std::string(error.begin(), error.end());
    EXPECT_EQ(DrawingText(*read), DrawingText(*expected));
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
    // A file cut in the middle of a pair, before anything whole.
    EXPECT_FALSE(cadhost::DxfReader::FromText("  0\nSECTION\n  2\n", &error));
    EXPECT_EQ(error, L"not a DXF file: the file ends at line 3 without EOF; SECTION from line 1 may be cut and was "
                     L"left out");
}

// A pipe, a folder or a link to a pipe is there but no regular file: the drawing is not written there, the
// message says why, and the thing stays what it was.
TEST(CadhostDxf, WhatIsNoRegularFileIsNeverWrittenOver)
{
    cadhost::Session session;
    ScopedTempFolder folder;
    ASSERT_EQ(::mkfifo(folder.Path("rohr.dxf").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.Path("ordner.dxf"));
    std::filesystem::create_symlink("rohr.dxf", folder.Path("verweis.dxf"));
    // Only things of the test's own folder: a writer that went wrong must not replace a device of the system.
    for (const std::string& path : {folder.Path("rohr.dxf"), folder.Path("ordner.dxf"), folder.Path("verweis.dxf")}) {
        SCOPED_TRACE(path);
        std::wstring error;
        EXPECT_FALSE(cadhost::DxfWriter::Write(*session.Database(), path, &error));
        EXPECT_EQ(error, L"cannot write " + string2wstring(path) + L": it is no regular file");
    }
    EXPECT_EQ(std::filesystem::status(folder.Path("rohr.dxf")).type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("verweis.dxf")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("ordner.dxf")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 3);
}

// A line longer than the bound is refused with its number, whatever follows; a line at the bound, with or
// without its carriage return, is read as any other (here a comment that the reader skips).
TEST(CadhostDxf, ReaderRefusesALineLongerThanTheBound)
{
    constexpr std::size_t bound = cadhost::DxfReader::kMaxLineBytes;
    const std::string head = "  0\nSECTION\n  2\nENTITIES\n";
    const std::string tail = "  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n  0\nENDSEC\n  0\nEOF\n";
    const struct {
        const char* name;
        std::string text;
        std::wstring error; // empty: read
    } cases[] = {
        {"at the bound", head + "999\n" + std::string(bound, 'x') + "\n" + tail, L""},
        {"at the bound, CRLF", head + "999\r\n" + std::string(bound, 'x') + "\r\n" + tail, L""},
        {"one byte over", head + "999\n" + std::string(bound + 1, 'x') + "\n" + tail,
         L"not a DXF file: line 6 is longer than 65536 bytes"},
        {"one byte over, CRLF", head + "999\r\n" + std::string(bound + 1, 'x') + "\r\n" + tail,
         L"not a DXF file: line 6 is longer than 65536 bytes"},
        {"over at the end", head + std::string(bound + 2, '1'), L"not a DXF file: line 5 is longer than 65536 bytes"},
    };
    ScopedTempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path("zeilen.dxf");
        std::ofstream(path, std::ios::binary) << c.text;
        std::wstring error;
        const std::unique_ptr<AcDbDatabase> read = cadhost::DxfReader::Read(path, &error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(read != nullptr, c.error.empty());
    }
}

// A group of the file: where its code line starts and where its value ends, and what it holds.
struct TextPair {
    std::size_t start;
    std::size_t valueStart;
    std::size_t end;
    std::string code;
    std::string value;
};

std::vector<TextPair> Pairs(const std::string& text)
{
    std::vector<TextPair> pairs;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t codeEnd = text.find('\n', at);
        const std::size_t valueEnd = text.find('\n', codeEnd + 1);
        pairs.push_back({at, codeEnd + 1, valueEnd, text.substr(at, codeEnd - at),
                         text.substr(codeEnd + 1, valueEnd - codeEnd - 1)});
        at = valueEnd + 1;
    }
    return pairs;
}

// A drawing cut anywhere in its entities keeps exactly the entities the file holds whole: a record is
// whole once the next record's group code 0 has begun, a 3D polyline once its SEQEND stands there. The
// reader says where the file ends; it makes no entity of a cut one.
TEST(CadhostDxf, ACutDrawingKeepsTheEntitiesItHoldsWholeAndTellsWhereItEnds)
{
    cadhost::Session session;
    ASSERT_EQ(BuildDemoDrawing(session.Database()), Acad::eOk);
    const std::string text = cadhost::DxfWriter::ToText(*session.Database());
    const std::vector<TextPair> pairs = Pairs(text);

    // The model-space entities with the position from which the file holds each whole.
    struct Entity {
        std::size_t start;
        std::size_t whole;
    };
    std::vector<Entity> entities;
    std::size_t sectionEnd = 0;
    bool inEntities = false;
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
        if (pairs[i].code != "  0")
            continue;
        if (pairs[i].value == "SECTION")
            inEntities = pairs[i + 1].value == "ENTITIES";
        if (!inEntities || pairs[i].value == "SECTION" || pairs[i].value == "VERTEX" || pairs[i].value == "SEQEND")
            continue;
        if (pairs[i].value == "ENDSEC") {
            sectionEnd = pairs[i].start;
            break;
        }
        std::size_t next = i + 1;
        while (pairs[next].code != "  0")
            ++next;
        Entity entity{pairs[i].start, pairs[next].start + 3};
        if (pairs[i].value == "POLYLINE") {
            while (pairs[next].value != "SEQEND")
                ++next;
            entity.whole = pairs[next].end;
        }
        entities.push_back(entity);
    }
    ASSERT_GT(entities.size(), 5u);
    ASSERT_GT(sectionEnd, entities.back().start);

    for (const TextPair& pair : pairs) {
        if (pair.start <= entities.front().start || pair.start > sectionEnd)
            continue;
        for (const std::size_t cut : {pair.start, pair.start + 1, pair.valueStart, pair.valueStart + 1, pair.end}) {
            SCOPED_TRACE("cut at byte " + std::to_string(cut) + ": \"" + pair.code + "\" \"" + pair.value + "\"");
            std::size_t kept = 0;
            while (kept < entities.size() && entities[kept].whole <= cut)
                ++kept;
            const std::size_t wholeEnd = kept < entities.size() ? entities[kept].start : sectionEnd;
            std::unique_ptr<AcDbDatabase> expected =
                cadhost::DxfReader::FromText(text.substr(0, wholeEnd) + "  0\nENDSEC\n  0\nEOF\n");
            ASSERT_TRUE(expected);
            std::wstring error;
            std::wstring warning;
            std::unique_ptr<AcDbDatabase> read = cadhost::DxfReader::FromText(text.substr(0, cut), &error, nullptr, &warning);
            ASSERT_TRUE(read) << wstring2string(error);
            EXPECT_EQ(DrawingText(*read), DrawingText(*expected));
            EXPECT_EQ(warning.rfind(L"the file ends at line ", 0), 0u) << wstring2string(warning);
        }
    }
}

TEST(CadhostDxf, TheEndOfACutFileIsToldWithTheRecordLeftOut)
{
    const std::string head = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n1\n 20\n2\n 30\n0\n 11\n3\n 21\n4\n 31\n0\n";
    const struct {
        const char* name;
        std::string text;
        const wchar_t* warning;
        int lines;
    } cases[] = {
        {"whole", head + "  0\nENDSEC\n  0\nEOF\n", L"", 1},
        {"without EOF", head + "  0\nENDSEC\n", L"the file ends at line 22 without EOF; ENDSEC from line 21 may be cut and was left out", 1},
        {"inside the second line", head + "  0\nLINE\n  8\n0\n 10\n5", L"the file ends at line 26 without EOF; LINE from line 21 may be cut and was left out", 1},
        {"between a code and its value", head + "  0\nLINE\n  8\n", L"the file ends at line 23 without EOF; LINE from line 21 may be cut and was left out", 1},
        {"at the next record's group code", head + "  0\n", L"the file ends at line 21 without EOF", 1},
        {"inside the only line", head.substr(0, head.find(" 11")), L"the file ends at line 14 without EOF; LINE from line 5 may be cut and was left out", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring warning = L"?";
        std::unique_ptr<AcDbDatabase> read = cadhost::DxfReader::FromText(c.text, nullptr, nullptr, &warning);
        ASSERT_TRUE(read);
        EXPECT_EQ(warning, c.warning);
        const auto* model = AcDbBlockTableRecord::cast(read->peekObject(read->modelSpaceId()));
        EXPECT_EQ(static_cast<int>(model->entityIds().size()), c.lines);
    }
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

// kavcad tells a drawing cut short, works on with the entities read whole and ends with status 1.
TEST(CadhostKavcad, TellsADrawingCutShortAndKeepsItsWholeEntities)
{
    ScopedTempFolder folder;
    cadhost::Session session;
    ASSERT_EQ(BuildDemoDrawing(session.Database()), Acad::eOk);
    const std::string text = cadhost::DxfWriter::ToText(*session.Database());
    // Cut after the X of the second line's end point, and before EOF.
    const std::size_t secondLine = text.find("\nLINE\n", text.find("\nLINE\n", text.find("ENTITIES")) + 1);
    const std::size_t endX = text.find("\n 11\n", secondLine) + 6;
    const struct {
        const char* name;
        std::string text;
        std::string told;
        std::size_t lines;
    } cases[] = {
        {"inside a line", text.substr(0, text.find('\n', endX) + 1), "LINE from line", 1},
        {"before EOF", text.substr(0, text.rfind("  0\nEOF")), "without EOF; ENDSEC from line", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cut = folder.Path("cut.dxf");
        const std::string copy = folder.Path("copy.dxf");
        std::ofstream(cut, std::ios::binary) << c.text;
        std::string output;
        // Told, and the session that follows runs to its end.
        EXPECT_EQ(RunShell(std::string(KAVCAD) + " -i " + cut + " -o " + copy + " < /dev/null", output), 0);
        EXPECT_THAT(output, HasSubstr("kavcad: " + cut + ": the file ends at line "));
        EXPECT_THAT(output, HasSubstr(c.told));
        std::wstring warning;
        std::unique_ptr<AcDbDatabase> saved = cadhost::DxfReader::Read(copy, nullptr, nullptr, &warning);
        ASSERT_TRUE(saved);
        EXPECT_TRUE(warning.empty());
        std::size_t lines = 0;
        const auto* model = AcDbBlockTableRecord::cast(saved->peekObject(saved->modelSpaceId()));
        for (AcDbObjectId id : model->entityIds()) {
            if (const auto* line = AcDbLine::cast(saved->peekObject(id))) {
                ++lines;
                EXPECT_NE(line->endPoint(), AcGePoint3d::kOrigin) << "no line made of a cut one";
            }
        }
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(CadhostKavcad, RefusesAModuleWithoutEntryPoints)
{
    std::string output;
    EXPECT_EQ(RunShell(std::string(KAVCAD) + " -p " + KAVCAD + " -s /dev/null", output), 1);
    EXPECT_THAT(output, HasSubstr("kavcad:"));
}

} // namespace
