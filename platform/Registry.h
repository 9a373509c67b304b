#pragma once
// The current user's registry: typed values under backslash-separated keys, kept in one human-readable file
// that every process of the user shares. The file is read once and kept, and read again only when it changed
// on the disk; each change is written at once, under a lock that keeps processes from losing each other's
// values. A malformed file is set aside.

#include "PlatformExport.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kaplat {

class PLATFORM_API Registry {
public:
    // Value types, numbered as in the Windows registry.
    enum Type : uint32_t {
        None = 0,
        Sz = 1,
        ExpandSz = 2,
        Binary = 3,
        Dword = 4,
        DwordBigEndian = 5,
        Link = 6,
        MultiSz = 7,
        ResourceList = 8,
        FullResourceDescriptor = 9,
    };

    // A value as the Windows registry holds it: texts are UTF-16LE with their terminating zero unit.
    struct Value {
        std::string name;
        uint32_t type = None;
        std::vector<uint8_t> data;
    };

    // Sub-key names in case-insensitive order, values in the order they were first set.
    struct Key {
        std::vector<std::string> subKeys;
        std::vector<Value> values;
    };

    // $KAVEMO_REGISTRY when set, else $XDG_CONFIG_HOME/Dravenko/registry.reg (XDG default ~/.config).
    static std::string FilePath();

    // Paths and names are UTF-8 and compare without regard to ASCII case; "" is the root key. Names with
    // control characters cannot be stored.
    static std::optional<Key> ReadKey(const std::string& path);
    static std::optional<Value> GetValue(const std::string& path, const std::string& name);
    // Creates the key and its missing parents. A value stored already as it is is not written again.
    static bool SetValue(const std::string& path, const std::string& name, uint32_t type, std::vector<uint8_t> data);
    static bool CreateKey(const std::string& path);
    static bool DeleteValue(const std::string& path, const std::string& name);
    // Deletes the key with everything below it; the root cannot be deleted.
    static bool DeleteKey(const std::string& path);

    // Text values (Sz, ExpandSz, Link; UTF-8 here, written as Sz), numbers (Dword) and binary values.
    static std::optional<std::string> GetText(const std::string& path, const std::string& name);
    static bool SetText(const std::string& path, const std::string& name, const std::string& utf8);
    static std::optional<uint32_t> GetNumber(const std::string& path, const std::string& name);
    static bool SetNumber(const std::string& path, const std::string& name, uint32_t number);
    static std::optional<std::vector<uint8_t>> GetBinary(const std::string& path, const std::string& name);
    static bool SetBinary(const std::string& path, const std::string& name, std::vector<uint8_t> data);

    // File systems keep file times in ticks of their own; from now on the file's times are taken as kept in
    // ticks of grain (0: as the file system gives them). Tests play a file system of whole seconds with it.
    // Returns the grain before.
    static std::chrono::nanoseconds SetFileTimeGrain(std::chrono::nanoseconds grain);
    // A file that does not parse is read again after this wait while it changes (an editor may still be
    // writing it) before it is set aside; 250 ms unless set. Returns the wait before.
    static std::chrono::milliseconds SetSettleWait(std::chrono::milliseconds wait);
};

} // namespace kaplat
