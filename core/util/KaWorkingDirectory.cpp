#include "KaWorkingDirectory.h"

#include "core/util/KaPath.h"
#include "core/util/KaTextCodec.h"
#include "platform/TempFolder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace working_directory {
namespace {

constexpr char kProbeName[] = "KasotestWrite.txt";
constexpr int kLineLimit = 100;

// Creates a probe file that did not exist before and names it in name; null when none can be created.
std::FILE* CreateProbe(std::string& name)
{
    name = kProbeName;
    if (std::FILE* file = std::fopen(kProbeName, "wx"))
        return file;
    if (errno != EEXIST)
        return nullptr;
    char unique[] = "KasotestWrite-XXXXXX.txt";
    const int fd = ::mkstemps(unique, 4);
    if (fd < 0)
        return nullptr;
    name = unique;
    std::FILE* file = ::fdopen(fd, "w");
    if (!file) {
        ::close(fd);
        std::remove(unique);
    }
    return file;
}

std::string LocalTimeLine()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    char text[kLineLimit + 1] = "";
    if (::localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%c\n", &local);
    return text;
}

} // namespace
} // namespace working_directory

bool IsCurrentPathWriteable()
{
    std::string name;
    std::FILE* out = working_directory::CreateProbe(name);
    if (!out)
        return false;
    const std::string written = working_directory::LocalTimeLine();
    std::fputs(written.c_str(), out);
    std::fclose(out);

    std::FILE* in = std::fopen(name.c_str(), "r");
    if (!in) {
        std::remove(name.c_str());
        return false;
    }
    char line[working_directory::kLineLimit + 1];
    const bool gotLine = std::fgets(line, sizeof line, in) != nullptr;
    std::fclose(in);
    std::remove(name.c_str());

    // The written text without its last two characters must begin the line read back.
    const std::size_t compared = written.size() >= 2 ? written.size() - 2 : 0;
    return gotLine && std::string(line).compare(0, compared, written, 0, compared) == 0;
}

bool SetCurrentPathToWriteAblePath()
{
    if (IsCurrentPathWriteable())
        return true;
    std::error_code ec;
    std::filesystem::current_path(kaplat::TempFolder::Path(), ec);
    return IsCurrentPathWriteable();
}

void SetCurrentPathTo(const std::wstring& path)
{
    std::error_code ec;
    std::filesystem::current_path(KaToNativePath(path), ec);
    SetCurrentPathToWriteAblePath();
}

void SetCurrentPathTo(const std::string& path) { SetCurrentPathTo(string2wstring(path)); }
