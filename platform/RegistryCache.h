#pragma once
// The registry's tree as this process last read or wrote its file, so that the file is read and parsed again
// only when it changed on the disk. A change is seen by the file's identity, size and change times; while the
// file's last change lies too close to the moment it was read for its times to tell (file systems count time
// in ticks of a few milliseconds, some in whole seconds), each access compares the file's contents instead.
// Not locked: its owner serialises the access.

#include "RegistryTree.h"

#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace kaplat::detail {

class RegistryCache {
public:
    enum class State {
        Loaded,     // the file was read and parsed
        Missing,    // there is no file; the tree is empty
        Malformed,  // the file cannot be parsed; the tree is empty
        Unreadable, // the file cannot be read; nothing is known of it and the tree is empty
    };

    // Brings the tree up to the file at path, reading it only when it changed since it was last read or
    // written. problem says why the file is Malformed or Unreadable; reread tells whether it was parsed now.
    State Refresh(const std::string& path, std::string& problem, bool* reread = nullptr);
    // The tree of the last Refresh; a writer changes it and then calls Wrote, or Forget when the write failed.
    RegistryKey& Root() { return m_root; }
    // The tree went to path as text, under the writers' lock.
    void Wrote(const std::string& path, std::string_view text);
    // The next Refresh reads the file.
    void Forget();

    // The grain of Registry::SetFileTimeGrain, in nanoseconds; 0 while none is set.
    static std::atomic<long long> s_timeGrain;

private:
    // What tells one state of a file from another.
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        timespec changed{};
    };
    static Stamp StampOf(const struct stat& info);
    static bool Same(const Stamp& a, const Stamp& b);
    // No later change of the file can leave its times as they are: its last change lies far enough before
    // startedAt, the real time at which it was read.
    static bool Settled(const Stamp& stamp, const timespec& startedAt);
    // Takes text (of that hash), read from the file at path in the state stamp, as the file's contents.
    State Take(const std::string& path, std::string_view text, std::size_t hash, const Stamp& stamp,
               const timespec& startedAt, std::string& problem);
    // There is no file at path: an empty tree.
    State NoFile(const std::string& path);

    bool m_known = false; // the rest describes the file at m_path
    std::string m_path;
    State m_state = State::Missing;
    Stamp m_stamp;
    std::size_t m_hash = 0; // of the contents, for a file not yet settled
    bool m_settled = false;
    RegistryKey m_root;
};

} // namespace kaplat::detail
