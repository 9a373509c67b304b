#include "RegistryTree.h"

#include <algorithm>
#include <utility>

namespace kaplat::detail {
namespace {

char Folded(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(Folded(x)) < static_cast<unsigned char>(Folded(y));
    });
}

bool SameNameNoCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return Folded(x) == Folded(y); });
}

std::vector<std::string> SplitKeyPath(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool IsStorableName(std::string_view name, bool isKey)
{
    return std::none_of(name.begin(), name.end(), [isKey](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || (isKey && c == '\\');
    });
}

const RegistryKey* RegistryKey::Find(const std::vector<std::string>& path) const
{
    const RegistryKey* key = this;
    for (const auto& part : path) {
        auto it = key->m_subKeys.find(part);
        if (it == key->m_subKeys.end())
            return nullptr;
        key = it->second.get();
    }
    return key;
}

RegistryKey* RegistryKey::Find(const std::vector<std::string>& path)
{
    return const_cast<RegistryKey*>(std::as_const(*this).Find(path));
}

RegistryKey& RegistryKey::Create(const std::vector<std::string>& path)
{
    RegistryKey* key = this;
    for (const auto& part : path) {
        auto& slot = key->m_subKeys[part];
        if (!slot)
            slot = std::make_unique<RegistryKey>(part);
        key = slot.get();
    }
    return *key;
}

bool RegistryKey::Remove(const std::vector<std::string>& path)
{
    if (path.empty())
        return false;
    RegistryKey* parent = Find(std::vector<std::string>(path.begin(), path.end() - 1));
    return parent && parent->m_subKeys.erase(path.back()) > 0;
}

const RegistryEntry* RegistryKey::FindValue(std::string_view name) const
{
    auto it = std::find_if(m_values.begin(), m_values.end(),
                           [name](const RegistryEntry& v) { return SameNameNoCase(v.name, name); });
    return it == m_values.end() ? nullptr : &*it;
}

void RegistryKey::SetValue(std::string name, uint32_t type, std::vector<uint8_t> data)
{
    if (auto* existing = const_cast<RegistryEntry*>(FindValue(name))) {
        existing->type = type;
        existing->data = std::move(data);
        return;
    }
    m_values.push_back({std::move(name), type, std::move(data)});
}

bool RegistryKey::DeleteValue(std::string_view name)
{
    auto it = std::find_if(m_values.begin(), m_values.end(),
                           [name](const RegistryEntry& v) { return SameNameNoCase(v.name, name); });
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    return true;
}

} // namespace kaplat::detail
