/*
 * Keeps at most one project path with its lock object, and answers whether some path is locked by
 * another program. Hold and IsHeldElsewhere both compare resolved paths with the held one first,
 * since a fresh attempt on the same lock file would meet this object's own lock and look like a
 * foreign one. m_path and m_lock are set together in Hold and emptied together in Release.
 */
#include "app/project/CVemoProjectHold.h"

#include "core/util/KaTextCodec.h"

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace project_hold {
namespace {

// The file's path with links and "." resolved as far as it exists, so that two names of one file agree.
std::filesystem::path Resolved(const std::wstring& path)
{
    std::error_code error;
    const std::filesystem::path named(wstring2string(path));
    std::filesystem::path resolved = std::filesystem::weakly_canonical(named, error);
    return error ? named : resolved;
}

std::string UserAtHost()
{
    const passwd* user = ::getpwuid(::geteuid());
    // The last byte stays zero because gethostname need not terminate a name it cuts short.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    return std::string(user && user->pw_name ? user->pw_name : "?") + "@" + host;
}

} // namespace
} // namespace project_hold

CVemoProjectHold::CVemoProjectHold() = default;

CVemoProjectHold::~CVemoProjectHold() = default;

std::string CVemoProjectHold::LockPath(const std::wstring& path)
{
    const std::filesystem::path file = project_hold::Resolved(path);
    // "/a/plan.vpx" gives "/a/.plan.vpx.lock"; resolving links first makes every name of the file
    // lead to one lock file.
    return (file.parent_path() / ("." + file.filename().string() + ".lock")).string();
}

bool CVemoProjectHold::Hold(const std::wstring& path)
{
    // Releasing and retaking the lock of the same file would leave a gap in which another program
    // could get it, so only the spelling is renewed.
    if (!m_path.empty() && project_hold::Resolved(m_path) == project_hold::Resolved(path)) {
        m_path = path;
        return true;
    }
    Release();
    auto lock = std::make_unique<KaLockFile>(LockPath(path));
    if (lock->GetStatus() == KaLockFile::Status::Held)
        return false;
    if (lock->GetStatus() == KaLockFile::Status::Taken)
        lock->SetHolder(project_hold::UserAtHost());
    // A lock with status Failed is stored too, so the path counts as held here although no other
    // program can see it.
    m_lock = std::move(lock);
    m_path = path;
    return true;
}

void CVemoProjectHold::Release()
{
    m_lock.reset();
    m_path.clear();
}

bool CVemoProjectHold::IsHeldElsewhere(const std::wstring& path, std::wstring& holder) const
{
    holder.clear();
    // Without a taken lock of its own, this program must still probe, as another one may hold the
    // file.
    if (m_lock && m_lock->GetStatus() == KaLockFile::Status::Taken &&
        project_hold::Resolved(m_path) == project_hold::Resolved(path))
        return false;
    const std::string lockPath = LockPath(path);
    if (!KaLockFile::IsHeld(lockPath))
        return false;
    holder = string2wstring(KaLockFile::Holder(lockPath));
    return true;
}
