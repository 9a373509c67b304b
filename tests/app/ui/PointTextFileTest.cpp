// "SendtoLeica.txt": reading its lines, refusing files that are not the user's own, and the points made of it.

#include "app/ui/sheet/KaAutoSaveCounter.h"
#include "app/ui/sheet/KaPointTextFile.h"

#include "core/points/KaPointList.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTempFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Follows a point text file from its path through reading to finished points, then checks the
// auto-save counter. Write puts exact bytes into a temporary folder, ReadPointTextFile turns them
// into rows that keep their line number, and MakeSendToLeicaPoints gives the rows ids or reports
// them as refused by that number. Files are judged by kind and owner before their content counts,
// and a failed read leaves the row list empty.
std::string Write(const ScopedTempFolder& folder, const std::string& name, const std::string& bytes)
{
    const std::string path = folder.Path(name);
    // Binary mode keeps line ends and the byte 0xFC as written. The unnamed stream closes at the
    // end of this statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(PointTextFile, ReadsLinesOfFourPiecesWholeWhateverTheirLength)
{
    ScopedTempFolder folder;
    const std::string longName(3000, 'A');
    // Pieces past the fourth are dropped: "P1;1,5;2;3" splits into P1, 1, 5, 2, 3 and gives z = 2.
    // In "7  1 2 3" the empty second piece reads as x = 0 and moves the rest along. The last line
    // has no line end and must still be read.
    const std::string path = Write(folder, "p.txt",
                                   "101 1.5 2.25 3\r\n"
                                   "P1;1,5;2;3\n"
                                   "kurz 1 2\n"
                                   "7  1 2 3\n"
                                   "M\xfc" "ller\t4\t5\t6\textra\n" +
                                       longName + " 9 8 7");
    std::vector<KaPointTextRow> rows;
    ASSERT_TRUE(ReadPointTextFile(path, rows));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].name, L"101");
    EXPECT_EQ(rows[0].y, 2.25);
    EXPECT_EQ(rows[1].name, L"P1") << "the comma separates";
    EXPECT_EQ(rows[1].x, 1);
    EXPECT_EQ(rows[1].y, 5);
    EXPECT_EQ(rows[1].z, 2);
    EXPECT_EQ(rows[2].x, 0) << "two blanks give an empty piece";
    EXPECT_EQ(rows[2].z, 2);
    EXPECT_EQ(rows[3].name, L"M\u00fcller") << "names are in the ANSI code page";
    EXPECT_EQ(rows[3].z, 6);
    EXPECT_EQ(rows[4].name.size(), 3000u);
    EXPECT_EQ(rows[4].z, 7);
    std::vector<std::size_t> lines;
    for (const KaPointTextRow& row : rows)
        lines.push_back(row.line);
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 2, 4, 5, 6})) << "the file's lines, the short one skipped";
    // rows still holds the five from before, so the next check proves that a failed read clears
    // them.
    EXPECT_FALSE(ReadPointTextFile(folder.Path("missing.txt"), rows));
    EXPECT_TRUE(rows.empty());
}

TEST(PointTextFile, RefusesLinksFifosAndOtherUsersFiles)
{
    ScopedTempFolder folder;
    const std::string real = Write(folder, "real.txt", "1 1 1 1\n");
    std::vector<KaPointTextRow> rows;
    // The same file is accepted under its own name, so the refusal of the link below is due to the
    // link.
    ASSERT_TRUE(ReadPointTextFile(real, rows));

    const std::string link = folder.Path("link.txt");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    EXPECT_FALSE(ReadPointTextFile(link, rows));
    const std::string fifo = folder.Path("fifo.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nobody has the writing end open, and a plain blocking open for reading would wait here
    // without end. The call has to return false instead.
    EXPECT_FALSE(ReadPointTextFile(fifo, rows));
    EXPECT_FALSE(ReadPointTextFile(folder.Path(""), rows)) << "a folder";

    // The skip leaves the test at this point; the checks above have already run.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user needs the right to give files away";
    const std::string foreign = Write(folder, "foreign.txt", "1 1 1 1\n");
    // Only a privileged process gets here, and it could read the file anyway, so the refusal must
    // come from the owner and not from missing rights.
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(ReadPointTextFile(foreign, rows));
    EXPECT_TRUE(rows.empty());
}

TEST(PointTextFile, LivesInTheUsersRuntimeFolderElseTheTemporaryFolder)
{
    {
        ScopedEnvironment runtime("XDG_RUNTIME_DIR", "/run/user/4711");
        EXPECT_EQ(SendToLeicaPath(), "/run/user/4711/SendtoLeica.txt");
    }
    // A relative folder is not accepted, so the path falls back to TMPDIR.
    ScopedEnvironment relative("XDG_RUNTIME_DIR", "run");
    ScopedEnvironment temp("TMPDIR", "/var/tmp");
    EXPECT_EQ(SendToLeicaPath(), "/var/tmp/SendtoLeica.txt");
}

TEST(PointTextFile, PointsTakeTheirNumberOrAFreeOne)
{
    KaPointList project;
    project.Add(KaPoint(3, 0, 0, 0));
    project.Add(KaPoint(7, 0, 0, 0));
    // The last field is the line in the file, which need not follow the index: the eighth row
    // carries 9, and its refusal must be reported under that number.
    const std::vector<KaPointTextRow> rows = {{L"Ecke", 1, 2, 3, 1},          {L"12", 4, 5, 6, 2},
                                              {L"-4", 0, 0, 0, 3},            {L"5b", 0, 0, 0, 4},
                                              {L"3000000000", 0, 0, 0, 5},    {L"99999999999", 0, 0, 0, 6},
                                              {L"4294967296x", 0, 0, 0, 7},   {L"1e30", 0, 0, 0, 9}};
    std::vector<KaPointLineProblem> refused;
    const std::vector<KaPoint> points = MakeSendToLeicaPoints(rows, project, &refused);
    ASSERT_EQ(points.size(), 5u);
    // The highest number in use is 3000000000 from a later row, not the project's 7. Free ids
    // therefore start only after all rows have been looked at.
    EXPECT_EQ(points[0].GetId(), 3000000001u) << "above the project's and the file's numbers";
    EXPECT_EQ(points[0].GetName(), L"Ecke");
    EXPECT_EQ(points[0].GetControlFlags(), 7);
    EXPECT_EQ(points[1].GetId(), 12u);
    EXPECT_EQ(points[1].y, 5);
    EXPECT_EQ(points[2].GetId(), 3000000002u) << "a name that is no positive number";
    EXPECT_EQ(points[3].GetId(), 5u) << "the leading number counts";
    EXPECT_EQ(points[4].GetId(), 3000000000u) << "ids use all 32 bits";
    // Numbers that no id holds are never wrapped or cut to another id.
    ASSERT_EQ(refused.size(), 3u);
    // Wrapped to 32 bits, 99999999999 would become 1215752191 and 4294967296 would become 0;
    // "1e30" cut at its first digit would become 1. All three are refused instead.
    EXPECT_EQ(refused[0].line, 6u);
    EXPECT_EQ(refused[0].reason, KaPointLineProblem::IdDoesNotFit);
    EXPECT_EQ(refused[0].text, "99999999999");
    EXPECT_EQ(refused[1].line, 7u);
    EXPECT_EQ(refused[2].text, "1e30");
}

TEST(AutoSaveCounter, SavesEveryIntervalAndHoldsTheCountWhileOff)
{
    KaAutoSaveCounter counter;
    std::vector<int> saved;
    // With an interval of 3, ticks 1 to 3 bring the first save. Ticks 4 and 5 are off and add
    // nothing, so 6 to 8 bring the second and 9 to 11 the third; tick 12 begins a new count.
    const bool on[] = {1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1};
    for (int tick = 0; tick < int(std::size(on)); ++tick) {
        if (counter.Tick(on[tick], 3))
            saved.push_back(tick + 1);
    }
    EXPECT_EQ(saved, (std::vector<int>{3, 8, 11}));
    KaAutoSaveCounter every;
    EXPECT_TRUE(every.Tick(true, 1));
    EXPECT_TRUE(every.Tick(true, 0)) << "an interval of 0 saves every minute";
}

} // namespace
