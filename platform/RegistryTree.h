#pragma once
// The registry's keys and values in memory: names compare without regard to ASCII case and keep their case.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kaplat::detail {

struct RegistryEntry {
    std::string name;
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

bool SameNameNoCase(std::string_view a, std::string_view b);

// The non-empty parts of a backslash-separated key path.
std::vector<std::string> SplitKeyPath(std::string_view path);

// A name the text form can hold: no control characters (and, for a key, no backslash).
bool IsStorableName(std::string_view name, bool isKey);

class RegistryKey {
public:
    explicit RegistryKey(std::string name = {}) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    // Values in the order they were first set; sub-keys in case-insensitive name order.
    const std::vector<RegistryEntry>& Values() const { return m_values; }
    const std::map<std::string, std::unique_ptr<RegistryKey>, NoCaseLess>& SubKeys() const { return m_subKeys; }

    const RegistryKey* Find(const std::vector<std::string>& path) const;
    RegistryKey* Find(const std::vector<std::string>& path);
    // Finds the key, creating it and its missing parents.
    RegistryKey& Create(const std::vector<std::string>& path);
    // Removes the key below this one with everything under it; false when it does not exist.
    bool Remove(const std::vector<std::string>& path);

    const RegistryEntry* FindValue(std::string_view name) const;
    // Replaces a value in place (its name keeps the case it was first stored with) or appends it.
    void SetValue(std::string name, uint32_t type, std::vector<uint8_t> data);
    bool DeleteValue(std::string_view name);

private:
    std::string m_name;
    std::vector<RegistryEntry> m_values;
    std::map<std::string, std::unique_ptr<RegistryKey>, NoCaseLess> m_subKeys;
};

} // namespace kaplat::detail
