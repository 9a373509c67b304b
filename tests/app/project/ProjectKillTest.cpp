#include "app/project/CVemoProject.h"
#include "app/project/KaVemoAppSettings.h"

#include "tests/app/project/ProjectSamples.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

using namespace projecttest;

TEST(CVemoProjectKilled, KillingTheProgramWhileItSavesLeavesThePreviousProject)
{
    ScopedTempFolder folder;
    const std::wstring path = folder.WidePath("Bau.vpx");
    KaVemoAppSettings settings;
    CVemoProject previous(&settings);
    FillSample(previous, 100);
    ASSERT_EQ(previous.Save(path.c_str(), true), CVemoProject::SaveOk);
    const std::string files[] = {"Bau.vpx", "Bau.COO", "Bau.coo2"};
    std::vector<std::string> contents;
    for (const std::string& file : files)
        contents.push_back(Content(folder.Path(file)));

    int halfWay[2];
    ASSERT_EQ(pipe(halfWay), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The program: a large save that says when three quarters of the points are written and goes no
        // further, so that it is surely killed in the middle.
        close(halfWay[0]);
        CVemoProject large(&settings);
        FillSample(large, 100000);
        large.SetProgress([&halfWay](std::size_t done, std::size_t total) {
            if (4 * done >= 3 * total) {
                const char mark = 'x';
                if (write(halfWay[1], &mark, 1) != 1)
                    _exit(2);
                for (;;)
                    pause();
            }
        });
        large.Save(path.c_str(), true);
        _exit(1);
    }
    close(halfWay[1]);
    char mark = 0;
    const ssize_t heard = read(halfWay[0], &mark, 1);
    close(halfWay[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_EQ(heard, 1) << "the save did not get half way";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The killed save left its new files beside the old ones, which are untouched.
    EXPECT_GT(Entries(folder.Path()).size(), std::size(files));
    for (std::size_t i = 0; i < std::size(files); ++i)
        EXPECT_EQ(Content(folder.Path(files[i])), contents[i]) << files[i];
    CVemoProject loaded(&settings);
    ASSERT_EQ(loaded.Load(path.c_str(), true), CVemoProject::LoadOk);
    EXPECT_TRUE(loaded.GetProblems().empty());
    ExpectSameProject(loaded, previous);
}

} // namespace
