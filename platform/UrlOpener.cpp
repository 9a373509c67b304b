#include "UrlOpener.h"
#include "Hook.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace kaplat {
namespace {

Hook<UrlOpener::Opener>& TheOpener()
{
    static Hook<UrlOpener::Opener> hook;
    return hook;
}

bool SpawnXdgOpen(const std::string& url)
{
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool UrlOpener::Open(const std::string& url)
{
    if (url.empty())
        return false;
    if (auto opener = TheOpener().Get())
        return opener(url);
    return SpawnXdgOpen(url);
}

UrlOpener::Opener UrlOpener::SetOpener(Opener opener)
{
    return TheOpener().Set(std::move(opener));
}

} // namespace kaplat
