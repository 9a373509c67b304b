// Where the file dialogs start and how their filters read.
#include "uikit/KaFileDialog.h"

#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace file_dialog_test {
namespace {

// A dialog starts in the project's folder, else in the home folder; an absolute path of its own stays.
TEST(KaFileDialogStart, ProjectFolderElseHome)
{
    ScopedTempFolder project;
    const std::wstring folder = string2wstring(project.Path());
    const std::wstring home = L"/home/vermesser";
    struct Case {
        std::wstring initial;
        std::wstring folder;
        std::wstring start;
    };
    const Case cases[] = {
        {L"", folder, folder},
        {L"KaVemo Logfile.txt", folder, folder + L"/KaVemo Logfile.txt"},
        {L"", L"", home},
        {L"KaVemo Logfile.txt", L"", home + L"/KaVemo Logfile.txt"},
        {L"", folder + L"/gone", home},
        {L"/opt/kavemo/bin/", folder, L"/opt/kavemo/bin/"},
        {L"/data/messung.csv", L"", L"/data/messung.csv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KaFileDialog::StartPath(c.initial, c.folder, home), c.start) << wstring2string(c.initial);
}

} // namespace
} // namespace file_dialog_test
