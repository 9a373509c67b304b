#include "core/points/KaPointLineProblem.h"
#include "core/points/KaPointList.h"
#include "core/points/KaPointRWMask.h"
#include "core/textio/KaFiletype.h"
#include "core/util/KaPath.h"

#include "tests/core/objects/EventLog.h"
#include "tests/core/points/PointSamples.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace point_list_file_test {
namespace {

std::string Content(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void StoreList(const std::string& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

std::set<std::string> Entries(const ScopedTempFolder& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.insert(entry.path().filename().string());
    return names;
}

// A project's points with names, deviations, flags and colours.
KaPointList ProjectPoints()
{
    KaPointList list;
    list.Add(FullPoint(0, L"Nullpunkt"));
    list.Add(FullPoint(17, L"M\u00FCller \"Ecke\", S\u00FCd; 1"));
    list.Add(FullPoint(4000000000u, L""));
    list.Add(KaPoint(18, -0.5, 1e-3, 2, 0));
    return list;
}

// What the ".coo" and ".coo2" files carry of a point.
KaPoint Carried(const KaPoint& point)
{
    KaPoint carried(point.GetId(), point.x, point.y, point.z, point.GetControlFlags());
    carried.SetName(point.GetName());
    carried.SetFlag(point.GetFlag());
    carried.dx = point.dx;
    carried.dy = point.dy;
    carried.dz = point.dz;
    carried.SetColor(point.GetColor());
    return carried;
}

class KaPointListFile : public testing::Test {
protected:
    ScopedTempFolder folder;
};

TEST_F(KaPointListFile, CooAndCoo2FilesJoinBackIntoTheList)
{
    KaPointList points = ProjectPoints();
    const std::wstring coo = folder.WidePath("Projekt.coo");
    std::wstring coo2 = coo;
    KaChangeFileExtension(coo2, GetKaExtension(KaFileCoo2));
    EXPECT_EQ(points.WriteFile(coo, kKaCooColumns), 1);
    EXPECT_EQ(points.WriteFile(coo2, kKaCoo2Columns), 1);
    EXPECT_EQ(points.GetMask()[1], KaPointRWName) << "writing with a table sets the list's columns";
    EXPECT_EQ(Content(folder.Path("Projekt.coo")).substr(0, 83),
              "          0   23                 0.125             -25000000                 1e-09\n");

    KaPointList read;
    KaPointList partner;
    EXPECT_EQ(read.ReadFile(coo, kKaCooColumns), 4);
    EXPECT_EQ(partner.ReadFile(coo2, kKaCoo2Columns), 4);
    EXPECT_EQ(MergeCooCoo2(read, partner), 4);

    KaPointList expected;
    for (const KaPoint* point = points.First(); point; point = point->NextConst())
        expected.Add(Carried(*point));
    ExpectSameList(read, expected);
    EXPECT_EQ(read.GetMask().Size(), 5);
}

TEST_F(KaPointListFile, EveryColumnReadsBack)
{
    const eKaPointRWMask everyField[] = {
        KaPointRWId,    KaPointRWName,  KaPointRWFlag,       KaPointRWControlNumber, KaPointRWObject,
        KaPointRWPhoto, KaPointRWCamera, KaPointRWX,         KaPointRWY,             KaPointRWZ,
        KaPointRWDx,    KaPointRWDy,    KaPointRWDz,         KaPointRWDs,            KaPointRWRedu1,
        KaPointRWRedu2, KaPointRWRedu3, KaPointRWColor,      KaPointRWImageCount,    KaPointRWVx,
        KaPointRWVy,    KaPointRWVz,    KaPointRWZero,       KaPointRWEnd};
    KaPointList points = ProjectPoints();
    ASSERT_EQ(points.WriteFile(folder.WidePath("all.txt"), everyField), 1);
    KaPointList read;
    EXPECT_EQ(read.ReadFile(folder.WidePath("all.txt"), everyField), 4);
    ExpectSameList(read, points);
}

TEST_F(KaPointListFile, ReadsAFileMadeOnWindows)
{
    // Upper-case names, a heading, carriage returns, names in Windows-1252 and a line the list cannot use.
    StoreList(folder.Path("PROJEKT.COO"), "Nr;Code;X;Y;Z\r\n"
                                      "       1  123  10.5  20.25  3\r\n"
                                      "\r\n"
                                      "       2    0  11.5  21.25  4\r\n"
                                      "; Kommentar\r\n"
                                      "       3   12  -1  -2  -3");
    StoreList(folder.Path("PROJEKT.COO2"), "1;\"M\xFCller\";0.01;0.02;0.03;5;255\r\n"
                                       "2;\"Stra\xDF" "e \x80\";0;0;0;0;0\r\n"
                                       "9;\"Fremd\";1;1;1;1;1\r\n");
    KaPointList points;
    KaPointList partner;
    EXPECT_EQ(points.ReadFile(folder.WidePath("Projekt.coo"), kKaCooColumns), 3);
    std::wstring coo2 = folder.WidePath("Projekt.coo");
    KaChangeFileExtension(coo2, GetKaExtension(KaFileCoo2));
    EXPECT_EQ(partner.ReadFile(coo2, kKaCoo2Columns), 3);
    EXPECT_EQ(MergeCooCoo2(points, partner), 2) << "a point only in the .coo2 file is left out";

    ASSERT_EQ(points.Count(), 3);
    const KaPoint* first = points.Find(1u);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), L"M\u00FCller");
    EXPECT_EQ(first->GetControlFlags(), 7);
    EXPECT_EQ(first->x, 10.5);
    EXPECT_EQ(first->z, 3.0);
    EXPECT_EQ(first->dz, 0.03);
    EXPECT_EQ(first->GetFlag(), 5);
    EXPECT_EQ(first->GetColor(), 255u);
    EXPECT_EQ(points.Find(2u)->GetName(), L"Stra\u00DFe \u20AC");
    EXPECT_EQ(points.Find(3u)->z, -3.0) << "the last line has no line end";
    EXPECT_EQ(points.Find(3u)->GetName(), L"");

    // A file saved as UTF-8 with its mark reads the same.
    StoreList(folder.Path("utf8.coo2"), "\xEF\xBB\xBF" "1;\"M\xC3\xBCller\";0;0;0;0;0\n");
    KaPointList marked;
    EXPECT_EQ(marked.ReadFile(folder.WidePath("utf8.coo2"), kKaCoo2Columns), 1);
    EXPECT_EQ(marked.First()->GetId(), 1u);
    EXPECT_EQ(marked.First()->GetName(), L"M\u00FCller");
}

TEST_F(KaPointListFile, KeepsPointsWithIdZeroButNotLinesWithoutAnId)
{
    StoreList(folder.Path("zero.coo"), "#   Code  X  Y  Z\n0 0 1 2 3\n00 3 4 5 6\nP7 0 1 1 1\n  \n");
    KaPointList points;
    EXPECT_EQ(points.ReadFile(folder.WidePath("zero.coo"), kKaCooColumns), 2);
    ASSERT_EQ(points.Count(), 2);
    EXPECT_EQ(points.First()->GetId(), 0u);
    EXPECT_EQ(points.First()->x, 1.0);
    EXPECT_EQ(points.Last()->GetId(), 0u);
    EXPECT_EQ(points.Last()->GetControlFlags(), KaPoint::kControlZ);

    const eKaPointRWMask alphanumeric[] = {KaPointRWAlphaNumId, KaPointRWX, KaPointRWEnd};
    StoreList(folder.Path("alpha.txt"), "0 5\n12 6\n");
    KaPointList named;
    EXPECT_EQ(named.ReadFile(folder.WidePath("alpha.txt"), alphanumeric), 1) << "an alphanumeric 0 is no id";
    EXPECT_EQ(named.First()->GetId(), 12u);
}

// An id that no 32-bit id holds is never wrapped into another, whichever reader takes the file; only the
// reader of whole lines refuses decimal commas, which the columns of the file format part as any comma.
TEST_F(KaPointListFile, IdsThatDoNotFitGiveNoPointInEveryReader)
{
    StoreList(folder.Path("ids.coo"), "1 0 5 5 5\n4294967296 0 1 2 3\n1e30 0 1 2 3\n-1 0 1 2 3\n"
                                      "4294967295 0 1 2 3\n7 0 1,5 2,5 3,5\n");
    KaPointList plain;
    EXPECT_EQ(plain.ReadFile(folder.WidePath("ids.coo"), kKaCooColumns), 3);
    std::vector<unsigned int> ids;
    for (const KaPoint* point = plain.First(); point; point = point->NextConst())
        ids.push_back(point->GetId());
    EXPECT_EQ(ids, (std::vector<unsigned int>{1, 4294967295u, 7}));
    EXPECT_EQ(plain.Last()->x, 1.0) << "the comma parts the fields";
    EXPECT_EQ(plain.Last()->z, 2.0);

    KaPointList told;
    std::vector<KaPointLineProblem> problems;
    EXPECT_EQ(told.ReadFile(folder.WidePath("ids.coo"), kKaCooColumns, problems), 3);
    ASSERT_EQ(problems.size(), 3u);
    for (std::size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(problems[i].line, i + 2);
        EXPECT_EQ(problems[i].reason, KaPointLineProblem::IdDoesNotFit);
    }
    EXPECT_EQ(problems[1].text, "1e30");

    const eKaPointRWMask alphanumeric[] = {KaPointRWAlphaNumId, KaPointRWX, KaPointRWEnd};
    StoreList(folder.Path("alpha.txt"), "99999999999 5\nA12 6\n4294967295 7\n");
    KaPointList named;
    problems.clear();
    EXPECT_EQ(named.ReadFile(folder.WidePath("alpha.txt"), alphanumeric, problems), 2);
    EXPECT_EQ(named.Last()->GetId(), 4294967295u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].text, "99999999999");
}

TEST_F(KaPointListFile, LongLinesAreReadWhole)
{
    const eKaPointRWMask columns[] = {KaPointRWId, KaPointRWName, KaPointRWX, KaPointRWY, KaPointRWZ, KaPointRWEnd};
    const std::string longName(3000, 'n');
    const std::string nearLimit(1990, 'm'); // the line's last field lies past 2000 bytes
    StoreList(folder.Path("long.txt"), "7 \"" + longName + "\" 1 2 3\n8 \"" + nearLimit + "\" 4 5 6\n");
    KaPointList points;
    EXPECT_EQ(points.ReadFile(folder.WidePath("long.txt"), columns), 2);
    ASSERT_EQ(points.Count(), 2);
    EXPECT_EQ(points.First()->GetName(), std::wstring(longName.begin(), longName.end()));
    EXPECT_EQ(points.First()->z, 3.0);
    EXPECT_EQ(points.Last()->GetId(), 8u);
    EXPECT_EQ(points.Last()->z, 6.0);
}

// A file larger than the reader's first pieces, with a line longer than several of them, is read line for
// line across the reads.
TEST_F(KaPointListFile, LinesAcrossReadsAndLongerThanAPiece)
{
    const eKaPointRWMask columns[] = {KaPointRWId, KaPointRWName, KaPointRWX, KaPointRWY, KaPointRWZ, KaPointRWEnd};
    const std::string longName(300000, 'n');
    std::string file;
    for (int id = 1; id <= 40000; ++id) {
        const std::string name = id == 20000 ? longName : "p" + std::to_string(id);
        file += std::to_string(id) + " \"" + name + "\" " + std::to_string(id) + " 2 3\n";
    }
    StoreList(folder.Path("large.txt"), file);
    KaPointList points;
    EXPECT_EQ(points.ReadFile(folder.WidePath("large.txt"), columns), 40000);
    ASSERT_EQ(points.Count(), 40000);
    unsigned int expected = 1;
    for (const KaPoint* point = points.First(); point; point = point->NextConst(), ++expected) {
        ASSERT_EQ(point->GetId(), expected);
        ASSERT_EQ(point->x, double(expected));
        ASSERT_EQ(point->GetName().size(), expected == 20000 ? longName.size() : std::to_string(expected).size() + 1);
    }
}

TEST_F(KaPointListFile, ReadingAppendsAndTellsTheObservers)
{
    StoreList(folder.Path("two.coo"), "1 0 1 1 1\n2 0 2 2 2\n");
    KaPointList points;
    points.Add(KaPoint(9));
    Log log;
    {
        Recorder<KaPoint> recorder(log);
        recorder.SetNotifyParent(&points);
        EXPECT_EQ(points.ReadFile(folder.WidePath("two.coo"), kKaCooColumns), 2);
    }
    EXPECT_EQ(points.Count(), 3);
    EXPECT_EQ(points.Last()->GetId(), 2u);
    EXPECT_EQ(log, (Log{"added 1", "added 2"}));

    const KaPointList fromFile(folder.WidePath("two.coo"), kKaCooColumns);
    EXPECT_EQ(fromFile.Count(), 2);
    EXPECT_EQ(fromFile.GetMask().Size(), 5);
    KaPointList copy(fromFile);
    EXPECT_EQ(copy.GetMask().Size(), 5) << "copies take the columns";
    copy = KaPointList(kKaCoo2Columns);
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.GetMask()[1], KaPointRWName);
}

TEST_F(KaPointListFile, AFileThatCannotBeOpenedChangesNothing)
{
    KaPointList points;
    points.Add(KaPoint(4));
    const eKaPointRWMask idOnly[] = {KaPointRWId, KaPointRWEnd};
    points.SetMask(idOnly);
    EXPECT_EQ(points.ReadFile(folder.WidePath("missing.coo"), kKaCooColumns), 0);
    EXPECT_EQ(points.ReadFile(static_cast<const wchar_t*>(nullptr), kKaCooColumns), 0);
    EXPECT_EQ(points.Count(), 1);
    EXPECT_EQ(points.GetMask().Size(), 1);
}

// Reads a stream of its own, which the public functions open from a name.
class StreamList : public KaPointList {
public:
    using KaPointList::ReadFile;
};

// A stream that gives text and then, when failAtEnd is set, fails as a damaged disk does.
std::FILE* TextStream(const std::string& text, bool failAtEnd)
{
    struct Source {
        std::string text;
        bool fail;
        std::size_t at = 0;
    };
    cookie_io_functions_t io{};
    io.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
        auto* source = static_cast<Source*>(cookie);
        if (source->at == source->text.size()) {
            if (!source->fail)
                return 0;
            errno = EIO;
            return -1;
        }
        const std::size_t n = std::min(size, source->text.size() - source->at);
        std::memcpy(buffer, source->text.data() + source->at, n);
        source->at += n;
        return static_cast<ssize_t>(n);
    };
    io.close = [](void* cookie) {
        delete static_cast<Source*>(cookie);
        return 0;
    };
    return fopencookie(new Source{text, failAtEnd}, "r", io);
}

TEST_F(KaPointListFile, AReadErrorIsReportedAndNotTakenForTheEndOfTheFile)
{
    struct Case {
        const char* name;
        bool fail;
        int result;
    };
    const Case cases[] = {{"file read to its end", false, 2}, {"read fails after two lines", true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* file = TextStream("1 0 1.5 2 3\n2 0 4 5 6\n", c.fail);
        ASSERT_NE(file, nullptr);
        StreamList points;
        EXPECT_EQ(points.ReadFile(file, kKaCooColumns), c.result);
        std::fclose(file);
        ASSERT_EQ(points.Count(), 2) << "the lines read before the failure stay";
        EXPECT_EQ(points.Last()->GetId(), 2u);
    }

    // A file whose very first read fails, by name.
    std::filesystem::create_symlink("/proc/self/mem", folder.Path("unreadable.coo"));
    KaPointList points;
    EXPECT_EQ(points.ReadFile(folder.WidePath("unreadable.coo"), kKaCooColumns), -1);
    std::vector<KaPointLineProblem> problems;
    EXPECT_EQ(points.ReadFileWhole(folder.WidePath("unreadable.coo"), kKaCooColumns, problems), -1);
    EXPECT_EQ(points.Count(), 0);
}

TEST_F(KaPointListFile, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    KaPointList points = ProjectPoints();
    points.SetMask(kKaCooColumns);
    EXPECT_EQ(points.WriteFile(folder.WidePath("missing/points.coo")), 0);
    EXPECT_EQ(points.WriteFile(static_cast<const wchar_t*>(nullptr)), 0);
    EXPECT_EQ(points.WriteFile(std::wstring()), 0);

    std::filesystem::create_directory(folder.Path("taken.coo"));
    EXPECT_EQ(points.WriteFile(folder.WidePath("taken.coo")), 0) << "a folder cannot be replaced by the file";
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("taken.coo")));

    StoreList(folder.Path("old.coo"), "1 0 1 2 3\n");
    for (int i = 0; i < 200; ++i)
        points.Add(KaPoint(100 + i, i, i, i));
    {
        // Files of this process may not grow beyond 4 KiB: writing fails part of the way.
        const ScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.IsSet());
        const int written = points.WriteFile(folder.WidePath("old.coo"));
        EXPECT_EQ(written, 0);
    }
    EXPECT_EQ(Content(folder.Path("old.coo")), "1 0 1 2 3\n");
    EXPECT_EQ(Entries(folder), (std::set<std::string>{"old.coo", "taken.coo"})) << "nothing is left behind";

    EXPECT_EQ(points.WriteFile(folder.WidePath("old.coo")), 1);
    KaPointList read;
    EXPECT_EQ(read.ReadFile(folder.WidePath("old.coo"), kKaCooColumns), points.Count());
}

} // namespace

namespace {

TEST_F(KaPointListFile, ReadingWholeLinesLeavesOutLinesCutShort)
{
    // A heading, a comment and a blank line give no point and are not cut short; the last line ends
    // before its Z column, the third holds only an id.
    StoreList(folder.Path("cut.coo"), "Nr;Code;X;Y;Z\n; Kommentar\n1 3 1 2 3\n2\n\n3 0 4 5 6\n0 0 7 8 9\n4 0 1.5 2");
    KaPointList points;
    std::vector<KaPointLineProblem> problems;
    EXPECT_EQ(points.ReadFileWhole(folder.WidePath("cut.coo"), kKaCooColumns, problems), 3);
    std::vector<std::pair<std::size_t, KaPointLineProblem::Reason>> lines;
    for (const KaPointLineProblem& problem : problems)
        lines.emplace_back(problem.line, problem.reason);
    EXPECT_EQ(lines, (std::vector<std::pair<std::size_t, KaPointLineProblem::Reason>>{
                         {1, KaPointLineProblem::NoPointNumber},
                         {2, KaPointLineProblem::NoPointNumber},
                         {4, KaPointLineProblem::Incomplete},
                         {8, KaPointLineProblem::Incomplete}}));
    ASSERT_EQ(points.Count(), 3);
    EXPECT_EQ(points.Find(3u)->z, 6.0);
    EXPECT_NE(points.Find(0u), nullptr);
    EXPECT_EQ(points.Find(4u), nullptr);

    KaPointList missing;
    problems.clear();
    EXPECT_EQ(missing.ReadFileWhole(folder.WidePath("none.coo"), kKaCooColumns, problems), 0);
    EXPECT_TRUE(problems.empty());
}

// Lines whose number columns hold no number, headings and binary lines give no point, whichever reader
// takes the file; reading whole lines tells each one with its reason.
TEST_F(KaPointListFile, GarbageLinesGiveNoPointAndEachIsTold)
{
    const std::wstring garbage = L"" KASO_TEST_DATA "/coo/garbage.coo";
    KaPointList plain;
    EXPECT_EQ(plain.ReadFile(garbage, kKaCooColumns), 3);
    std::vector<unsigned int> ids;
    for (const KaPoint* point = plain.First(); point; point = point->NextConst())
        ids.push_back(point->GetId());
    EXPECT_EQ(ids, (std::vector<unsigned int>{1, 8, 10})) << "a short line keeps its missing Z at 0, as before";

    KaPointList whole;
    std::vector<KaPointLineProblem> problems;
    EXPECT_EQ(whole.ReadFileWhole(garbage, kKaCooColumns, problems), 2);
    ASSERT_EQ(whole.Count(), 2);
    EXPECT_EQ(whole.First()->GetId(), 1u);
    EXPECT_EQ(whole.First()->y, 200.25);
    EXPECT_EQ(whole.Last()->GetId(), 10u);
    EXPECT_EQ(whole.Last()->z, 13.0);

    struct Expected {
        std::size_t line;
        KaPointLineProblem::Reason reason;
        int field;
        const char* text;
    };
    const Expected expected[] = {
        {2, KaPointLineProblem::NotANumber, 3, "abc"},
        {3, KaPointLineProblem::NoPointNumber, 0, "Punkt X Y Z"},
        {4, KaPointLineProblem::ControlCharacters, 0, ""},
        {5, KaPointLineProblem::ControlCharacters, 0, ""},
        {6, KaPointLineProblem::NumberOutOfRange, 3, "1.5e400"},
        {7, KaPointLineProblem::NotANumber, 4, "nan"},
        {8, KaPointLineProblem::Incomplete, 0, ""},
        {9, KaPointLineProblem::NotANumber, 3, "12abc"},
    };
    ASSERT_EQ(problems.size(), std::size(expected));
    for (std::size_t i = 0; i < problems.size(); ++i) {
        SCOPED_TRACE(expected[i].line);
        EXPECT_EQ(problems[i].line, expected[i].line);
        EXPECT_EQ(problems[i].reason, expected[i].reason);
        EXPECT_EQ(problems[i].field, expected[i].field);
        EXPECT_EQ(problems[i].text, expected[i].text);
    }
}

// A control character anywhere in a line refuses it, whatever else the line holds; tabs, Windows-1252 and
// UTF-8 letters do not.
TEST_F(KaPointListFile, AControlCharacterAnywhereRefusesTheLine)
{
    const std::string line = "17\t3 1.5 2.25 3.125 \xC3\xA4\xE4\xFF";
    for (const char control : {'\x01', '\x00', '\x1f', '\x7f'}) {
        for (std::size_t at = 0; at <= line.size(); ++at) {
            SCOPED_TRACE(std::to_string(static_cast<int>(control)) + " at " + std::to_string(at));
            std::string damaged = line;
            damaged.insert(at, 1, control);
            StoreList(folder.Path("c.coo"), "1 0 1 2 3\n" + damaged + "\n");
            KaPointList points;
            std::vector<KaPointLineProblem> problems;
            EXPECT_EQ(points.ReadFileWhole(folder.WidePath("c.coo"), kKaCooColumns, problems), 1);
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].reason, KaPointLineProblem::ControlCharacters);
        }
    }
    StoreList(folder.Path("c.coo"), line + "\n");
    KaPointList points;
    std::vector<KaPointLineProblem> problems;
    EXPECT_EQ(points.ReadFileWhole(folder.WidePath("c.coo"), kKaCooColumns, problems), 1);
    EXPECT_TRUE(problems.empty());
}

TEST_F(KaPointListFile, ATellingTextIsShortAndShowsNoControlCharacters)
{
    std::string line(200, 'w');
    line[3] = '\t';
    StoreList(folder.Path("long.coo"), "Name\x7f" + line + "\n");
    KaPointList points;
    std::vector<KaPointLineProblem> problems;
    EXPECT_EQ(points.ReadFileWhole(folder.WidePath("long.coo"), kKaCooColumns, problems), 0);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].reason, KaPointLineProblem::ControlCharacters) << "DEL is no text either";

    StoreList(folder.Path("long.coo"), "Name " + line + "\n");
    problems.clear();
    EXPECT_EQ(points.ReadFileWhole(folder.WidePath("long.coo"), kKaCooColumns, problems), 0);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_LE(problems[0].text.size(), KaPointLineProblem::kTextSize);
    const std::wstring shown = problems[0].ShownText();
    EXPECT_EQ(shown.rfind(L"Name www wwww", 0), 0u) << "the tab shown as a blank";
    EXPECT_EQ(shown.substr(shown.size() - 2), L"w\u2026") << "cut";
}

TEST_F(KaPointListFile, PointsSharingAnIdJoinTheirPartnersInFileOrder)
{
    KaPointList points;
    for (const wchar_t* name : {L"erster", L"zweiter", L"dritter"})
        points.Add(FullPoint(0, name));
    points.Add(FullPoint(5, L"f\u00FCnf"));
    points.Add(FullPoint(0, L"vierter"));
    const std::wstring coo = folder.WidePath("same.coo");
    const std::wstring coo2 = folder.WidePath("same.coo2");
    ASSERT_EQ(points.WriteFile(coo, kKaCooColumns), 1);
    ASSERT_EQ(points.WriteFile(coo2, kKaCoo2Columns), 1);

    KaPointList read;
    KaPointList partner;
    read.ReadFile(coo, kKaCooColumns);
    partner.ReadFile(coo2, kKaCoo2Columns);
    EXPECT_EQ(MergeCooCoo2(read, partner), 5);
    KaPointList expected;
    for (const KaPoint* point = points.First(); point; point = point->NextConst())
        expected.Add(Carried(*point));
    ExpectSameList(read, expected);

    // A partner entry beyond the points of its id goes to the first of them.
    KaPointList extra;
    extra.Add(FullPoint(5, L"noch einer"));
    EXPECT_EQ(MergeCooCoo2(read, extra), 1);
    EXPECT_EQ(read.Find(5u)->GetName(), L"noch einer");
}

} // namespace
} // namespace point_list_file_test
