#include "Registry.h"
#include "AsideFile.h"
#include "DebugOutput.h"
#include "MessageBox.h"
#include "RegistryText.h"
#include "RegistryTree.h"
#include "Utf16Text.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>

namespace kaplat {
namespace {

using detail::RegistryKey;

// Holds the exclusive lock on the registry's lock file while it lives; the system drops it when the
// process dies, so a killed writer never leaves the registry locked.
class FileLock {
public:
    explicit FileLock(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
            }
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return m_fd >= 0; }

private:
    int m_fd;
};

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    passwd entry{};
    passwd* found = nullptr;
    std::string buffer(16384, '\0');
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/";
}

// Unreadable: the file could not be read (no descriptor left, I/O error); its contents are unknown.
enum class LoadResult { Loaded, Missing, Malformed, Unreadable };

// Reads the file into the empty root.
LoadResult Load(const std::string& path, RegistryKey& root, std::string& problem)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return LoadResult::Missing;
        problem = std::strerror(errno);
        return LoadResult::Unreadable;
    }
    std::string text;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            problem = std::strerror(errno);
            ::close(fd);
            return LoadResult::Unreadable;
        }
        if (n == 0)
            break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return detail::ReadRegistryText(text, root, problem) ? LoadResult::Loaded : LoadResult::Malformed;
}

// Moves a malformed file to the first free name "<file>.bad", "<file>.bad1", ... and tells the user.
bool SetAside(const std::string& path, const std::string& problem)
{
    std::string aside;
    for (int n = 0; n < 1000; ++n) {
        std::string candidate = path + ".bad" + (n ? std::to_string(n) : std::string());
        struct stat st;
        if (::lstat(candidate.c_str(), &st) != 0 && errno == ENOENT) {
            aside = std::move(candidate);
            break;
        }
    }
    const bool moved = !aside.empty() && ::rename(path.c_str(), aside.c_str()) == 0;
    std::string text = "Die Registrierungsdatei \"" + path + "\" ist fehlerhaft (" + problem + ").\n";
    if (moved)
        text += "Sie wurde als \"" + aside + "\" beiseitegelegt; die Einstellungen beginnen mit ihren Vorgaben.";
    else
        text += "Sie konnte nicht beiseitegelegt werden und bleibt unverändert; Änderungen werden nicht gespeichert.";
    MessageBox::Show(text, "KaVemo", MessageBox::Ok | MessageBox::IconWarning);
    return moved;
}

// Writes the whole registry beside the target and renames it over the target (see AsideFile); a new file
// is for the user alone.
bool Persist(const std::string& path, const RegistryKey& root)
{
    const std::string text = detail::WriteRegistryText(root);
    AsideFile file(path, 0600);
    if (file.Write(text.data(), text.size()) && file.Commit())
        return true;
    DebugOutput::Write("Registry: cannot write " + path + ": " + file.Error() + "\n");
    return false;
}

// Serialises the process's access; every access reads the file anew, so changes made by other
// processes are seen at once, and every change is made on the file's latest state under the lock.
class Store {
public:
    template <class Fn>
    auto Read(Fn fn)
    {
        std::lock_guard guard(m_mutex);
        const std::string path = Registry::FilePath();
        RegistryKey root;
        std::string problem;
        LoadResult loaded = Load(path, root, problem);
        if (loaded == LoadResult::Malformed) {
            FileLock lock(path + ".lock");
            root = RegistryKey();
            loaded = Load(path, root, problem);
            if (loaded == LoadResult::Malformed) {
                SetAside(path, problem);
                root = RegistryKey();
            }
        }
        Note(loaded, path, problem);
        return fn(std::as_const(root));
    }

    // fn changes the tree and returns whether there is something to write.
    template <class Fn>
    bool Write(Fn fn)
    {
        std::lock_guard guard(m_mutex);
        const std::string path = Registry::FilePath();
        std::error_code ec;
        const auto folder = std::filesystem::path(path).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder, ec);
        FileLock lock(path + ".lock");
        if (!lock.Held())
            return false;
        RegistryKey root;
        std::string problem;
        const LoadResult loaded = Load(path, root, problem);
        Note(loaded, path, problem);
        // Writing now would replace settings that could not be read.
        if (loaded == LoadResult::Unreadable)
            return false;
        if (loaded == LoadResult::Malformed) {
            if (!SetAside(path, problem))
                return false;
            root = RegistryKey();
        }
        return fn(root) && Persist(path, root);
    }

private:
    // Reports a file that cannot be read once, not at every access, and again after it was read in between.
    void Note(LoadResult loaded, const std::string& path, const std::string& problem)
    {
        if (loaded != LoadResult::Unreadable) {
            m_unreadable.clear();
            return;
        }
        if (m_unreadable == path)
            return;
        m_unreadable = path;
        DebugOutput::Write("Die Registrierungsdatei \"" + path + "\" kann nicht gelesen werden (" + problem +
                           "); Einstellungen werden nicht gespeichert.\n");
    }

    std::mutex m_mutex;
    std::string m_unreadable; // the file last reported as unreadable
};

Store& TheStore()
{
    // Never destroyed: modules save their settings while the process ends.
    static Store* store = new Store;
    return *store;
}

bool StorablePath(const std::vector<std::string>& parts)
{
    for (const auto& part : parts) {
        if (!detail::IsStorableName(part, true))
            return false;
    }
    return true;
}

std::optional<std::string> TextOf(const Registry::Value& value)
{
    if (value.type != Registry::Sz && value.type != Registry::ExpandSz && value.type != Registry::Link)
        return std::nullopt;
    std::size_t units = 0;
    while (2 * units + 1 < value.data.size() && (value.data[2 * units] || value.data[2 * units + 1]))
        ++units;
    return detail::Utf16LeToUtf8(value.data.data(), 2 * units);
}

} // namespace

std::string Registry::FilePath()
{
    if (const char* file = std::getenv("KAVEMO_REGISTRY"); file && *file)
        return file;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string config = (xdg && xdg[0] == '/') ? std::string(xdg) : HomeFolder() + "/.config";
    return config + "/Dravenko/registry.reg";
}

std::optional<Registry::Key> Registry::ReadKey(const std::string& path)
{
    return TheStore().Read([&](const RegistryKey& root) -> std::optional<Key> {
        const RegistryKey* key = root.Find(detail::SplitKeyPath(path));
        if (!key)
            return std::nullopt;
        Key out;
        for (const auto& [name, sub] : key->SubKeys())
            out.subKeys.push_back(sub->Name());
        for (const auto& value : key->Values())
            out.values.push_back({value.name, value.type, value.data});
        return out;
    });
}

std::optional<Registry::Value> Registry::GetValue(const std::string& path, const std::string& name)
{
    return TheStore().Read([&](const RegistryKey& root) -> std::optional<Value> {
        const RegistryKey* key = root.Find(detail::SplitKeyPath(path));
        const detail::RegistryEntry* value = key ? key->FindValue(name) : nullptr;
        if (!value)
            return std::nullopt;
        return Value{value->name, value->type, value->data};
    });
}

bool Registry::SetValue(const std::string& path, const std::string& name, uint32_t type, std::vector<uint8_t> data)
{
    const auto parts = detail::SplitKeyPath(path);
    if (!StorablePath(parts) || !detail::IsStorableName(name, false))
        return false;
    return TheStore().Write([&](RegistryKey& root) {
        root.Create(parts).SetValue(name, type, std::move(data));
        return true;
    });
}

bool Registry::CreateKey(const std::string& path)
{
    const auto parts = detail::SplitKeyPath(path);
    if (!StorablePath(parts))
        return false;
    return TheStore().Write([&](RegistryKey& root) {
        root.Create(parts);
        return true;
    });
}

bool Registry::DeleteValue(const std::string& path, const std::string& name)
{
    const auto parts = detail::SplitKeyPath(path);
    return TheStore().Write([&](RegistryKey& root) {
        RegistryKey* key = root.Find(parts);
        return key && key->DeleteValue(name);
    });
}

bool Registry::DeleteKey(const std::string& path)
{
    const auto parts = detail::SplitKeyPath(path);
    return !parts.empty() && TheStore().Write([&](RegistryKey& root) { return root.Remove(parts); });
}

std::optional<std::string> Registry::GetText(const std::string& path, const std::string& name)
{
    auto value = GetValue(path, name);
    return value ? TextOf(*value) : std::nullopt;
}

bool Registry::SetText(const std::string& path, const std::string& name, const std::string& utf8)
{
    auto data = detail::Utf8ToUtf16Le(utf8);
    if (!data)
        return false;
    data->insert(data->end(), {0, 0});
    return SetValue(path, name, Sz, std::move(*data));
}

std::optional<uint32_t> Registry::GetNumber(const std::string& path, const std::string& name)
{
    auto value = GetValue(path, name);
    if (!value || value->type != Dword || value->data.size() != 4)
        return std::nullopt;
    const auto& d = value->data;
    return d[0] | d[1] << 8 | d[2] << 16 | uint32_t(d[3]) << 24;
}

bool Registry::SetNumber(const std::string& path, const std::string& name, uint32_t number)
{
    return SetValue(path, name, Dword,
                    {uint8_t(number), uint8_t(number >> 8), uint8_t(number >> 16), uint8_t(number >> 24)});
}

std::optional<std::vector<uint8_t>> Registry::GetBinary(const std::string& path, const std::string& name)
{
    auto value = GetValue(path, name);
    if (!value || value->type != Binary)
        return std::nullopt;
    return std::move(value->data);
}

bool Registry::SetBinary(const std::string& path, const std::string& name, std::vector<uint8_t> data)
{
    return SetValue(path, name, Binary, std::move(data));
}

} // namespace kaplat
