/*
 * Runs the point cloud imports on small files made on the spot and checks the points, the error
 * numbers and the clouds left in the container. Tables of text and expected points go through one
 * helper that writes the file, calls the import through a member pointer and compares the single
 * cloud it gives; the PLY text is read from a stream instead. Later tests cover what surrounds
 * parsing: false counts, file names and dates, paths that cannot be opened, exhausted memory,
 * large files and the locale. The pipe test needs a second thread and the memory test a child
 * process, so that a blocked or starved import cannot take the test run with it.
 */
#include "core/pointcloud/KaPointCloudContainer.h"
#include "core/pointcloud/KaPointCloudReadResult.h"
#include "core/util/KaCLocale.h"
#include "tests/core/pointcloud/PointCloudTestSupport.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Coordinates are compared exactly, so the tables use values whose parsed form is certain. The
// last number is the raw intensity byte, which stays 0 when the file gives none, even for a
// coloured point.
struct Expected {
    double x, y, z;
    int r, g, b, i;
};

struct TextCase {
    const char* what;
    std::string text;
    std::vector<Expected> points;
};

void ExpectPoints(const KaPointCloud& cloud, const std::vector<Expected>& points, const char* what)
{
    // The sizes must agree before the loop indexes the cloud. A failed ASSERT leaves only this
    // function; the caller carries on.
    ASSERT_EQ(cloud.Size(), points.size()) << what;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const KaScanPoint3d& p = cloud.Points()[k];
        const Expected& e = points[k];
        EXPECT_EQ(p.x, e.x) << what << " point " << k;
        EXPECT_EQ(p.y, e.y) << what << " point " << k;
        EXPECT_EQ(p.z, e.z) << what << " point " << k;
        EXPECT_EQ(p.GetRed(), e.r) << what << " point " << k;
        EXPECT_EQ(p.GetGreen(), e.g) << what << " point " << k;
        EXPECT_EQ(p.GetBlue(), e.b) << what << " point " << k;
        EXPECT_EQ(p.GetIntensityByte(), e.i) << what << " point " << k;
    }
}

using TextImport = bool (KaPointCloudContainer::*)(const std::wstring&, KaPointCloudReadResult&);

// Imports the text as a file and checks the one cloud it gives.
void ExpectImport(TextImport import, const TextCase& c, const char* name)
{
    const ScopedTempFolder folder;
    WriteBytes(folder.Path(name), c.text);
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    // A failed import stops here, and the check for one cloud below guards the access to
    // clouds[0].
    ASSERT_TRUE((container.*import)(folder.WidePath(name), result)) << c.what;
    EXPECT_EQ(result.error, 0) << c.what;
    ASSERT_EQ(result.clouds.size(), 1u) << c.what;
    EXPECT_EQ(result.points, c.points.size()) << c.what;
    ExpectPoints(*result.clouds[0], c.points, c.what);
}

TEST(KaPointCloudImport, PtsLines)
{
    // The colour stands behind 1200 spaces. A reader that cut lines at a fixed 999 characters
    // would give two points without colour instead of one with 4, 5, 6.
    const std::string longLine = "1 2 3" + std::string(1200, ' ') + "4 5 6\n";
    // The number of tokens decides what a PTS line means: three are a position, four add an
    // intensity, six a colour, seven both. Five or eight give the position only, and fewer than
    // three give no point, which also disposes of the count line. How the intensity is written
    // matters: the fraction 0.0 gives 0, but the integer 0 is the middle of -2000 to 2000 and
    // gives 128. Values beyond either range are clamped, so -0.5 gives 0 and 9999 gives 255.
    const TextCase cases[] = {
        {"count line and positions",
         "2\n1.5 2.5 3.5\n-1 -2 -3\n",
         {{1.5, 2.5, 3.5, 0, 0, 0, 0}, {-1, -2, -3, 0, 0, 0, 0}}},
        {"fraction intensities", "1.0 2.0 3.0 0.5\n1 2 3 0.0\n1 2 3 1.0\n1 2 3 -0.5\n",
         {{1, 2, 3, 0, 0, 0, 128}, {1, 2, 3, 0, 0, 0, 0}, {1, 2, 3, 0, 0, 0, 255}, {1, 2, 3, 0, 0, 0, 0}}},
        {"integer intensities", "1.0 2.0 3.0 -2000\n1 2 3 0\n1 2 3 2000\n1 2 3 1999\n1 2 3 -2500\n1 2 3 9999\n",
         {{1, 2, 3, 0, 0, 0, 0},
          {1, 2, 3, 0, 0, 0, 128},
          {1, 2, 3, 0, 0, 0, 255},
          {1, 2, 3, 0, 0, 0, 255},
          {1, 2, 3, 0, 0, 0, 0},
          {1, 2, 3, 0, 0, 0, 255}}},
        {"colour", "1 2 3 4 5 6\n", {{1, 2, 3, 4, 5, 6, 0}}},
        {"intensity and colour", "1 2 3 4 5 6 7\n", {{1, 2, 3, 5, 6, 7, 128}}},
        {"colour low bytes", "1 2 3 -1 256 511\n", {{1, 2, 3, 255, 0, 255, 0}}},
        {"five or eight tokens: position only", "1 2 3 4 5\n7 8 9 1 2 3 4 5\n",
         {{1, 2, 3, 0, 0, 0, 0}, {7, 8, 9, 0, 0, 0, 0}}},
        {"two tokens are ignored", "1 2\n4 5 6\n", {{4, 5, 6, 0, 0, 0, 0}}},
        {"semicolons, tabs and CRLF", "3;4;5\r\n\t6\t7\t8\t\r\n+9 1e2 -0.25\r\n",
         {{3, 4, 5, 0, 0, 0, 0}, {6, 7, 8, 0, 0, 0, 0}, {9, 100, -0.25, 0, 0, 0, 0}}},
        {"a line longer than 999 characters is one line", longLine, {{1, 2, 3, 4, 5, 6, 0}}},
        {"no line end at the end", "1 2 3", {{1, 2, 3, 0, 0, 0, 0}}},
        {"text instead of numbers", "x y z\n", {{0, 0, 0, 0, 0, 0, 0}}},
        {"empty", "", {}},
    };
    for (const TextCase& c : cases)
        ExpectImport(&KaPointCloudContainer::ReadPtsFile, c, "scan.pts");
}

TEST(KaPointCloudImport, XyzLines)
{
    // Unlike PTS, a line here gives a point however few values it has, with 0 for the missing
    // ones: "1 2" becomes (1, 2, 0). Colours keep their low byte, so 300 becomes 300 - 256 = 44
    // and -1 becomes 255, and decimals are cut off. A semicolon does not separate, so "1;2;3" is
    // one token that reads as 1.
    const TextCase cases[] = {
        {"positions", "1 2 3\n4.5\t5.5\t6.5\n", {{1, 2, 3, 0, 0, 0, 0}, {4.5, 5.5, 6.5, 0, 0, 0, 0}}},
        {"an empty line is a point at the origin", "1 2 3\n\n4 5 6\n",
         {{1, 2, 3, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {4, 5, 6, 0, 0, 0, 0}}},
        {"CRLF empty line", "1 2 3\r\n\r\n", {{1, 2, 3, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}}},
        {"colour with low bytes, missing values 0", "1 2 3 10 300 -1\n1 2 3 7\n1 2\n",
         {{1, 2, 3, 10, 44, 255, 0}, {1, 2, 3, 7, 0, 0, 0}, {1, 2, 0, 0, 0, 0, 0}}},
        {"colour tokens with decimals", "1 2 3 12.9 0.5 255.0\n", {{1, 2, 3, 12, 0, 255, 0}}},
        {"semicolons are no delimiters", "1;2;3\n", {{1, 0, 0, 0, 0, 0, 0}}},
    };
    for (const TextCase& c : cases)
        ExpectImport(&KaPointCloudContainer::ReadXYZFile, c, "scan.xyz");
}

// Nine properties, with the colour in places seven to nine. The closing "end_header" and its line
// end are 11 characters, which the face list case below cuts off to insert another element; a
// change to that last line must keep the two in step.
const char* const kPlyHeader9 = "ply\nformat ascii 1.0\nelement vertex 2\n"
                                "property float x\nproperty float y\nproperty float z\n"
                                "property float nx\nproperty float ny\nproperty float nz\n"
                                "property uchar red\nproperty uchar green\nproperty uchar blue\nend_header\n";

TEST(KaPointCloudImport, PlyText)
{
    const std::string header9 = kPlyHeader9;
    // A line needs at least as many tokens as the header declares properties; surplus ones are
    // ignored. With nine declared, eight tokens are skipped and ten are accepted. The face list
    // raises the need to ten, so its first line of nine is dropped. Coordinates pass through
    // float, which is why 0.1 is expected as the float nearest to it.
    const TextCase cases[] = {
        {"nine properties", header9 + "0.1 2 3 0 0 1 10 20 30\n4 5 6 0 0 1 40 50 60\n",
         {{static_cast<float>(0.1), 2, 3, 10, 20, 30, 0}, {4, 5, 6, 40, 50, 60, 0}}},
        {"short lines are skipped",
         header9 + "1 2 3 0 0 1 10 20\n4 5 6 0 0 1 40 50 60 7\n",
         {{4, 5, 6, 40, 50, 60, 0}}},
        {"an empty line ends the text", header9 + "1 2 3 0 0 1 10 20 30\n\n4 5 6 0 0 1 40 50 60\n",
         {{1, 2, 3, 10, 20, 30, 0}}},
        {"only x, y, z: no points",
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\nproperty float z\n"
         "end_header\n1 2 3\n",
         {}},
        {"a face list counts as a property",
         header9.substr(0, header9.size() - 11) + "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
             + "1 2 3 0 0 1 10 20 30\n4 5 6 0 0 1 40 50 60 9\n",
         {{4, 5, 6, 40, 50, 60, 0}}},
    };
    for (const TextCase& c : cases) {
        std::istringstream stream(c.text);
        KaPointCloudContainer container;
        KaPointCloud* cloud = container.ObsolteReadPlyFile(stream);
        // A header that yields no points still gives a cloud, only an empty one; null is kept for
        // a stream that cannot be read.
        ASSERT_NE(cloud, nullptr) << c.what;
        ExpectPoints(*cloud, c.points, c.what);
        EXPECT_EQ(container.Size(), c.points.size()) << c.what;
    }
}

TEST(KaPointCloudImport, PlyFromAStreamInErrorGivesNothing)
{
    std::istringstream stream(kPlyHeader9);
    // The text is a valid header, so the error state alone must make the import return null and
    // add no cloud.
    stream.setstate(std::ios::failbit);
    KaPointCloudContainer container;
    EXPECT_EQ(container.ObsolteReadPlyFile(stream), nullptr);
    EXPECT_EQ(container.First(), nullptr);
}

TEST(KaPointCloudImport, AnnouncedCountsBeyondTheFileReserveNoMoreThanItHolds)
{
    const ScopedTempFolder folder;
    // The count claims four million million points while the file holds one. Reserving by that
    // count would ask for many terabytes, so the capacity is checked as well as the size.
    WriteBytes(folder.Path("big.pts"), "4000000000000\n1 2 3\n");
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    ASSERT_TRUE(container.ReadPtsFile(folder.WidePath("big.pts"), result));
    EXPECT_EQ(container.Size(), 1u);
    EXPECT_LT(container.First()->Points().capacity(), 100u);

    // The same claim in a PLY header, with no vertex lines behind it.
    std::istringstream ply("ply\nelement vertex 4000000000000\nend_header\n");
    KaPointCloud* cloud = container.ObsolteReadPlyFile(ply);
    ASSERT_NE(cloud, nullptr);
    EXPECT_LT(cloud->Points().capacity(), 100u);
}

TEST(KaPointCloudImport, CloudIsNamedAndDatedAfterTheFile)
{
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("Halle 3.pts"), "1 2 3\n2 3 4\n");
    // The times are set after the file is written, since writing would renew the modification
    // time.
    const utimbuf times = {1500000000, 1500000000};
    ASSERT_EQ(::utime(folder.Path("Halle 3.pts").c_str(), &times), 0);
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    ASSERT_TRUE(container.ReadPtsFile(folder.WidePath("Halle 3.pts"), result));
    const KaPointCloud* cloud = result.clouds.at(0);
    EXPECT_EQ(cloud->GetName(), L"Halle 3.pts");
    EXPECT_EQ(cloud->GetScanDataInfo().GetCreationTime(), 1500000000);
    EXPECT_EQ(cloud->GetNoColor(), 1);
    // The points are (1, 2, 3) and (2, 3, 4), so the middle in x is 1.5 and the highest z is 4.
    EXPECT_DOUBLE_EQ(container.GetCenter().x(), 1.5);
    EXPECT_DOUBLE_EQ(container.GetBoundingBox().Zmax(), 4);

    WriteBytes(folder.Path("colour.pts"), "1 2 3 4 5 6\n");
    // The result is passed on without being cleared: a second import appends its cloud at index 1
    // and adds its point to the count, 2 + 1 = 3.
    ASSERT_TRUE(container.ReadPtsFile(folder.WidePath("colour.pts"), result));
    EXPECT_EQ(result.clouds.at(1)->GetNoColor(), 0);
    EXPECT_EQ(result.points, 3u);
}

TEST(KaPointCloudImport, FilesThatCannotBeOpenedAddNothing)
{
    const ScopedTempFolder folder;
    struct Case {
        TextImport import;
        std::wstring path;
        int error;
    };
    // The error number depends on the cause: 2 for a missing file, 5 for a folder and 206 for a
    // name too long for the file system. The last name has 304 characters, above the usual Linux
    // limit of 255.
    const Case cases[] = {
        {&KaPointCloudContainer::ReadPtsFile, folder.WidePath("missing.pts"), 2},
        {&KaPointCloudContainer::ReadXYZFile, folder.WidePath("missing.xyz"), 2},
        {&KaPointCloudContainer::ReadPtsFile, string2wstring(folder.Path()), 5},
        {&KaPointCloudContainer::ReadXYZFile, L"/" + std::wstring(300, L'n') + L".xyz", 206},
    };
    for (const Case& c : cases) {
        KaPointCloudContainer container;
        KaPointCloudReadResult result;
        EXPECT_FALSE((container.*c.import)(c.path, result)) << wstring2string(c.path);
        EXPECT_EQ(result.error, c.error) << wstring2string(c.path);
        EXPECT_EQ(container.First(), nullptr);
    }
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    EXPECT_FALSE(container.ReadPtsFile(static_cast<const wchar_t*>(nullptr), result));
    EXPECT_EQ(result.error, 3);
    // Reset so that the second call has to set the error itself; otherwise the 3 left by the first
    // would satisfy the check.
    result.error = 0;
    EXPECT_FALSE(container.ReadXYZFile(static_cast<const wchar_t*>(nullptr), result));
    EXPECT_EQ(result.error, 3);
}

// Only regular files are opened: a named pipe (which would wait for a writer in open), a device and a folder
// are refused at once with a plain message, by every import.
TEST(KaPointCloudImport, OnlyRegularFilesAreOpened)
{
    const ScopedTempFolder folder;
    const std::string pipe = folder.Path("pipe.las");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        TextImport import;
        std::string path;
        int error;
        const char* told;
    };
    // The text imports report 5 and the LAS import reports 3 for the same path, while the logged
    // reason is the same. /dev/zero never ends, so an import that opened it and read on would not
    // finish.
    const Case cases[] = {
        {&KaPointCloudContainer::ReadPtsFile, pipe, 5, "a named pipe, not a file"},
        {&KaPointCloudContainer::ReadXYZFile, pipe, 5, "a named pipe, not a file"},
        {&KaPointCloudContainer::ReadLasLazFile, pipe, 3, "a named pipe, not a file"},
        {&KaPointCloudContainer::ReadPtsFile, "/dev/zero", 5, "a device, not a file"},
        {&KaPointCloudContainer::ReadLasLazFile, "/dev/zero", 3, "a device, not a file"},
        {&KaPointCloudContainer::ReadXYZFile, folder.Path(), 5, "a folder, not a file"},
        {&KaPointCloudContainer::ReadLasLazFile, folder.Path(), 3, "a folder, not a file"},
    };
    for (const Case& c : cases) {
        // Set up before the import starts, so that the message it logs is caught.
        const CapturedLog log;
        KaPointCloudContainer container;
        KaPointCloudReadResult result;
        // Starts as true, so the check below passes only if the import really returned false. It
        // needs no atomic because it is read after the join; the flag polled during the wait does.
        bool read = true;
        std::atomic<bool> done{false};
        // The import runs in its own thread because opening a pipe without a writer blocks, which
        // would otherwise hang the test program.
        std::thread import([&] {
            read = (container.*c.import)(string2wstring(c.path), result);
            done = true;
        });
        const bool prompt = testsupport::WaitUntil([&] { return done.load(); });
        if (!prompt) {
            // Blocked in open: a writer that goes at once lets it go on.
            const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // A nonblocking open for writing fails when nobody has the pipe open for reading, so
            // the handle can be negative. Closing it at once gives a waiting reader the end of the
            // file.
            if (writer >= 0)
                ::close(writer);
        }
        import.join();
        // Checked after the join, since a thread still joinable at the end of its scope would
        // terminate the program.
        EXPECT_TRUE(prompt) << c.path << ": the import waited";
        EXPECT_FALSE(read) << c.path;
        EXPECT_EQ(result.error, c.error) << c.path;
        EXPECT_EQ(container.First(), nullptr) << c.path;
        const std::string logged = wstring2string(log.Text());
        EXPECT_NE(logged.find("cannot be opened: " + std::string(c.told)), std::string::npos) << c.path << ": " << logged;
    }
}

// Memory that runs out while a file is read gives error 8 whatever the format, and no cloud. The import runs in
// a child process whose address space is limited to what it holds and a little more: room for the mapped file,
// not for two million scan points.
TEST(KaPointCloudImport, MemoryThatRunsOutGivesErrorEightForEveryFormat)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers keep address space of their own";
#else
    // At six bytes a line the text files take about 12 MB, and the LAS file about 40 MB with the
    // 20 byte records of format 0. Both fit into the 96 MB granted below, which leaves the points
    // themselves to exhaust it.
    const std::size_t points = 2'000'000;
    const ScopedTempFolder folder;
    std::string text;
    text.reserve(points * 6);
    for (std::size_t i = 0; i < points; ++i)
        text += "1 2 3\n";
    WriteBytes(folder.Path("many.xyz"), text);
    WriteBytes(folder.Path("many.pts"), std::to_string(points) + "\n" + text);
    LasFile las;
    las.format = 0;
    las.points.assign(points, LasPoint{1, 2, 3});
    WriteBytes(folder.Path("many.las"), las.Bytes());
    struct Case {
        TextImport import;
        const char* name;
    };
    const Case cases[] = {
        {&KaPointCloudContainer::ReadPtsFile, "many.pts"},
        {&KaPointCloudContainer::ReadXYZFile, "many.xyz"},
        {&KaPointCloudContainer::ReadLasLazFile, "many.las"},
    };
    // Measured after the test data is built, because the forked child inherits that memory and its
    // limit has to start from there. VmSize is given in kB, hence the factor 1024; the seven
    // characters skipped are the label.
    std::uint64_t used = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0)
            used = std::stoull(line.substr(7)) * 1024;
    }
    // Without this figure the limit would be far below what the child already holds, and the
    // result would say nothing about the imports.
    ASSERT_GT(used, 0u);
    for (const Case& c : cases) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // One child for each format: the limit is never set in the test process, and a case does
        // not inherit the heap an earlier import left behind.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            const rlimit limit = {used + (96u << 20), used + (96u << 20)};
            // The values -1 match none of the expected answers, so a child whose limit could not
            // be set fails the test instead of passing unnoticed.
            int answer[3] = {-1, -1, -1};
            if (::setrlimit(RLIMIT_AS, &limit) == 0) {
                KaPointCloudContainer container;
                KaPointCloudReadResult result;
                answer[0] = (container.*c.import)(folder.WidePath(c.name), result) ? 1 : 0;
                answer[1] = result.error;
                answer[2] = container.First() == nullptr ? 0 : 1;
            }
            // The child reports through the pipe because failures recorded in its copy of the test
            // framework would be lost. It then leaves by _exit, which runs no destructors, so its
            // copy of the temporary folder does not clean up files the parent still needs for the
            // next format.
            const ssize_t written = ::write(fds[1], answer, sizeof answer);
            ::_exit(written == static_cast<ssize_t>(sizeof answer) ? 0 : 1);
        }
        ::close(fds[1]);
        int answer[3] = {-1, -1, -1};
        // The parent has closed its own writing end, so a child that dies early gives a short read
        // here rather than an endless wait. The answer is small enough for a pipe to pass it in
        // one piece.
        const ssize_t got = ::read(fds[0], answer, sizeof answer);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child that crashed or was killed before answering is told apart from one that answered
        // wrongly.
        ASSERT_EQ(got, static_cast<ssize_t>(sizeof answer)) << c.name;
        EXPECT_EQ(answer[0], 0) << c.name;
        EXPECT_EQ(answer[1], 8) << c.name;
        EXPECT_EQ(answer[2], 0) << c.name;
    }
#endif
}

TEST(KaPointCloudImport, LinesAcrossTheReadersPiecesStayWhole)
{
    // About 2.5 MB: lines cross the boundaries of the pieces the file is read in.
    std::string text;
    constexpr int kLines = 100000;
    for (int i = 0; i < kLines; ++i)
        text += std::to_string(i) + " " + std::to_string(i % 1000) + ".25 -" + std::to_string(i) + " 1 2 3\r\n";
    const ScopedTempFolder folder;
    WriteBytes(folder.Path("big.xyz"), text);
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    ASSERT_TRUE(container.ReadXYZFile(folder.WidePath("big.xyz"), result));
    ASSERT_EQ(container.Size(), static_cast<std::size_t>(kLines));
    // Mismatches are counted and checked once, as a check for each point could print 100000
    // messages.
    int wrong = 0;
    for (int i = 0; i < kLines; ++i) {
        const KaScanPoint3d& p = container.First()->Points()[static_cast<std::size_t>(i)];
        // Blue is the last value of a line, so a line cut short at its end is caught here even if
        // its position is right.
        if (p.x != i || p.y != i % 1000 + 0.25 || p.z != -i || p.GetBlue() != 3)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(KaPointCloudImport, FileNamesDifferingInCaseAreFound)
{
    const ScopedTempFolder folder;
    // On a file system that tells case apart, the lower case path below names no existing file, so
    // the import has to look for the name without regard to case.
    WriteBytes(folder.Path("SCAN.XYZ"), "1 2 3\n");
    KaPointCloudContainer container;
    KaPointCloudReadResult result;
    EXPECT_TRUE(container.ReadXYZFile(folder.WidePath("scan.xyz"), result));
    EXPECT_EQ(result.points, 1u);
}

TEST(KaPointCloudImport, NumbersReadTheSameUnderAGermanLocale)
{
    // In this locale the C library takes the comma as the decimal sign and would read 1.5 as 1 and
    // 2,5 as 2.5. The expected point has 1.5 and 2: the point stays the decimal sign, and the
    // number ends at the comma, which does not start a new token either. The intensity 0.5 is
    // therefore still the fourth token and gives 128.
    const KaCLocale german(LC_ALL, "de_DE.UTF-8");
    ExpectImport(&KaPointCloudContainer::ReadPtsFile, {"german", "1.5 2,5 3.25 0.5\n", {{1.5, 2, 3.25, 0, 0, 0, 128}}},
                 "de.pts");
}

} // namespace
