#include "Registry.h"
#include "AsideFile.h"
#include "DebugOutput.h"
#include "MessageBox.h"
#include "RegistryCache.h"
#include "RegistryText.h"
#include "RegistryTree.h"
#include "Utf16Text.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <utility>

namespace kaplat {
namespace {

using detail::RegistryCache;
using detail::RegistryKey;

std::atomic<std::chrono::milliseconds::rep> s_settleWait{250};
constexpr int kSettleRounds = 8;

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

// Writes the whole registry beside the target and renames it over the target (see AsideFile); a new file
// is for the user alone. Tells why it failed in error.
bool Persist(const std::string& path, const std::string& text, std::string* error = nullptr)
{
    AsideFile file(path, 0600);
    if (file.Write(text.data(), text.size()) && file.Commit())
        return true;
    DebugOutput::Write("Registry: cannot write " + path + ": " + file.Error() + "\n");
    if (error)
        *error = std::strerror(file.ErrorNumber());
    return false;
}

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool HoldsValues(const detail::RegistryKey& key)
{
    if (!key.Values().empty())
        return true;
    for (const auto& [name, sub] : key.SubKeys()) {
        if (HoldsValues(*sub))
            return true;
    }
    return false;
}

// Moves a malformed file to the first free name "<file>.bad", "<file>.bad1", ..., writes what could be read
// of it as the new file, and tells the user.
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
    detail::RegistryKey salvaged;
    std::string ignored;
    detail::ReadRegistryText(FileText(path), salvaged, ignored, true);
    const bool kept = HoldsValues(salvaged);
    const bool moved = !aside.empty() && ::rename(path.c_str(), aside.c_str()) == 0;
    const bool rewritten = moved && kept && Persist(path, detail::WriteRegistryText(salvaged));
    std::string text = "Die Registrierungsdatei \"" + path + "\" ist fehlerhaft (" + problem + ").\n";
    if (rewritten)
        text += "Sie wurde als \"" + aside + "\" beiseitegelegt; die Einstellungen, die sich lesen ließen, wurden "
                "übernommen, die übrigen beginnen mit ihren Vorgaben.";
    else if (moved)
        text += "Sie wurde als \"" + aside + "\" beiseitegelegt; die Einstellungen beginnen mit ihren Vorgaben.";
    else
        text += "Sie konnte nicht beiseitegelegt werden und bleibt unverändert; Änderungen werden nicht gespeichert.";
    MessageBox::Show(text, "KaVemo", MessageBox::Ok | MessageBox::IconWarning);
    return moved;
}

// What a change does to the tree.
enum class Edit {
    Refused,   // it cannot be made (what it deletes is not there)
    Unchanged, // the tree holds it already: nothing to write
    Changed,
};

// Serialises the process's access. The tree is read from the file once and kept; it is read again only when
// the file changed on the disk (another process wrote it), so changes made elsewhere are seen at the next
// access. Every change is made under the writers' lock on the file's latest state and written at once.
class Store {
public:
    template <class Fn>
    auto Read(Fn fn)
    {
        std::lock_guard guard(m_mutex);
        const std::string path = Registry::FilePath();
        std::string problem;
        bool reread = false;
        RegistryCache::State state = m_cache.Refresh(path, problem, &reread);
        // A malformed file is told once, when it is found; the lock keeps a writer from replacing it meanwhile.
        if (state == RegistryCache::State::Malformed && reread) {
            state = Settle(path, problem);
            if (state == RegistryCache::State::Malformed) {
                FileLock lock(path + ".lock");
                m_cache.Forget();
                state = m_cache.Refresh(path, problem);
                if (state == RegistryCache::State::Malformed && SetAside(path, problem))
                    state = m_cache.Refresh(path, problem);
            }
        }
        Note(state, path, problem);
        return fn(std::as_const(m_cache.Root()));
    }

    // fn makes the change on the tree.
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
        std::string problem;
        RegistryCache::State state = m_cache.Refresh(path, problem);
        Note(state, path, problem);
        // Writing now would replace settings that could not be read.
        if (state == RegistryCache::State::Unreadable)
            return false;
        if (state == RegistryCache::State::Malformed)
            state = Settle(path, problem);
        if (state == RegistryCache::State::Malformed) {
            if (!SetAside(path, problem))
                return false;
            state = m_cache.Refresh(path, problem);
            if (state != RegistryCache::State::Missing && state != RegistryCache::State::Loaded)
                return false;
        }
        switch (fn(m_cache.Root())) {
        case Edit::Refused:
            return false;
        case Edit::Unchanged:
            return true;
        case Edit::Changed:
            break;
        }
        const std::string text = detail::WriteRegistryText(m_cache.Root());
        std::string error;
        if (!Persist(path, text, &error)) {
            m_cache.Forget();
            if (m_unwritable != path)
                MessageBox::Show("Die Registrierungsdatei \"" + path + "\" kann nicht geschrieben werden (" + error +
                                     "); Änderungen der Einstellungen werden nicht gespeichert.",
                                 "KaVemo", MessageBox::Ok | MessageBox::IconWarning);
            m_unwritable = path;
            return false;
        }
        m_unwritable.clear();
        m_cache.Wrote(path, text);
        return true;
    }

private:
    // A file that does not parse may be half written by an editor that writes in place: it is read again
    // after a short wait, as long as it keeps changing, before anything is done with it.
    RegistryCache::State Settle(const std::string& path, std::string& problem)
    {
        RegistryCache::State state = RegistryCache::State::Malformed;
        bool changed = true;
        for (int round = 0; round < kSettleRounds && changed && state == RegistryCache::State::Malformed; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(s_settleWait.load()));
            state = m_cache.Refresh(path, problem, &changed);
        }
        return state;
    }

    // Reports a file that cannot be read once, not at every access, and again after it was read in between.
    void Note(RegistryCache::State state, const std::string& path, const std::string& problem)
    {
        if (state != RegistryCache::State::Unreadable) {
            m_unreadable.clear();
            return;
        }
        if (m_unreadable == path)
            return;
        m_unreadable = path;
        const std::string text = "Die Registrierungsdatei \"" + path + "\" kann nicht gelesen werden (" + problem +
                                 "); KaVemo beginnt mit den Vorgaben, Änderungen der Einstellungen werden nicht "
                                 "gespeichert.";
        DebugOutput::Write(text + "\n");
        MessageBox::Show(text, "KaVemo", MessageBox::Ok | MessageBox::IconWarning);
    }

    std::mutex m_mutex;
    RegistryCache m_cache;
    std::string m_unreadable; // the file last reported as unreadable
    std::string m_unwritable; // the file last reported as unwritable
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
        const RegistryKey* key = root.Find(parts);
        const detail::RegistryEntry* stored = key ? key->FindValue(name) : nullptr;
        if (stored && stored->type == type && stored->data == data)
            return Edit::Unchanged;
        root.Create(parts).SetValue(name, type, std::move(data));
        return Edit::Changed;
    });
}

bool Registry::CreateKey(const std::string& path)
{
    const auto parts = detail::SplitKeyPath(path);
    if (!StorablePath(parts))
        return false;
    return TheStore().Write([&](RegistryKey& root) {
        if (root.Find(parts))
            return Edit::Unchanged;
        root.Create(parts);
        return Edit::Changed;
    });
}

bool Registry::DeleteValue(const std::string& path, const std::string& name)
{
    const auto parts = detail::SplitKeyPath(path);
    return TheStore().Write([&](RegistryKey& root) {
        RegistryKey* key = root.Find(parts);
        return key && key->DeleteValue(name) ? Edit::Changed : Edit::Refused;
    });
}

bool Registry::DeleteKey(const std::string& path)
{
    const auto parts = detail::SplitKeyPath(path);
    return !parts.empty()
           && TheStore().Write([&](RegistryKey& root) { return root.Remove(parts) ? Edit::Changed : Edit::Refused; });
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

std::chrono::nanoseconds Registry::SetFileTimeGrain(std::chrono::nanoseconds grain)
{
    return std::chrono::nanoseconds(detail::RegistryCache::s_timeGrain.exchange(grain.count()));
}

std::chrono::milliseconds Registry::SetSettleWait(std::chrono::milliseconds wait)
{
    return std::chrono::milliseconds(s_settleWait.exchange(wait.count()));
}

} // namespace kaplat
