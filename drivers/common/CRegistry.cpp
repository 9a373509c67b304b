#include "drivers/common/CRegistry.h"
#include "core/util/KaTextCodec.h"
#include "platform/Registry.h"

#include <optional>

using kaplat::Registry;

namespace {

bool IsKept(HKEY root)
{
    return root == HKEY_CURRENT_USER;
}

std::string Utf8(const wchar_t* text)
{
    return text ? wstring2string(text) : std::string();
}

} // namespace

HKEY CRegistry::SetKey(HKEY root)
{
    const HKEY previous = m_root;
    m_root = root;
    return previous;
}

int CRegistry::Connect(const wchar_t* machine, HKEY predefined)
{
    if (machine && *machine)
        return 0;
    m_root = predefined;
    return 1;
}

int CRegistry::LoadKey(const wchar_t* subKey, const wchar_t* valueName, CRegVal& value, HKEY root)
{
    if (!IsKept(root))
        return 0;
    auto stored = Registry::GetValue(Utf8(subKey), Utf8(valueName));
    if (!stored)
        return 0;
    value.SetRaw(stored->type, std::move(stored->data));
    return 1;
}

int CRegistry::SaveKey(const wchar_t* subKey, const wchar_t* valueName, const CRegVal& value, HKEY root)
{
    if (!IsKept(root))
        return 0;
    const uint8_t* data = value.GetRawData();
    return Registry::SetValue(Utf8(subKey), Utf8(valueName), value.GetType(),
                              std::vector<uint8_t>(data, data + value.GetSize()));
}

int CRegistry::DeleteKey(const wchar_t* subKey, const wchar_t* valueName, HKEY root)
{
    if (!IsKept(root))
        return 0;
    return valueName ? Registry::DeleteValue(Utf8(subKey), Utf8(valueName)) : Registry::DeleteKey(Utf8(subKey));
}

int CRegistry::HasEntries(const wchar_t* subKey, uint32_t* subKeys, uint32_t* values, HKEY root)
{
    if (subKeys)
        *subKeys = 0;
    if (values)
        *values = 0;
    const auto key = IsKept(root) ? Registry::ReadKey(Utf8(subKey)) : std::nullopt;
    if (!key)
        return 0;
    if (subKeys)
        *subKeys = static_cast<uint32_t>(key->subKeys.size());
    if (values)
        *values = static_cast<uint32_t>(key->values.size());
    return !key->subKeys.empty() || !key->values.empty();
}

int CRegistry::LoadKey(const wchar_t* subKey, const wchar_t* valueName, CRegVal& value) const
{
    return LoadKey(subKey, valueName, value, m_root);
}

int CRegistry::LoadKey(const wchar_t* subKey, const wchar_t* valueName, uint32_t& value) const
{
    CRegVal stored;
    return LoadKey(subKey, valueName, stored) && stored.GetValue(value);
}

int CRegistry::LoadKey(const wchar_t* subKey, const wchar_t* valueName, uint8_t* buffer, uint32_t size) const
{
    CRegVal stored;
    return LoadKey(subKey, valueName, stored) && stored.GetValue(buffer, size);
}

int CRegistry::LoadKey(const wchar_t* subKey, const wchar_t* valueName, std::wstring& text) const
{
    CRegVal stored;
    return LoadKey(subKey, valueName, stored) && stored.GetValue(text);
}

int CRegistry::LoadKey(const wchar_t* subKey, const wchar_t* valueName, std::vector<std::wstring>& texts) const
{
    CRegVal stored;
    return LoadKey(subKey, valueName, stored) && stored.GetValue(texts);
}

int CRegistry::SaveKey(const wchar_t* subKey, const wchar_t* valueName, const CRegVal& value) const
{
    return SaveKey(subKey, valueName, value, m_root);
}

int CRegistry::SaveKey(const wchar_t* subKey, const wchar_t* valueName, const uint32_t& value) const
{
    return SaveKey(subKey, valueName, CRegVal(value));
}

int CRegistry::SaveKey(const wchar_t* subKey, const wchar_t* valueName, const uint8_t* data, uint32_t size) const
{
    return SaveKey(subKey, valueName, CRegVal(data, size));
}

int CRegistry::SaveKey(const wchar_t* subKey, const wchar_t* valueName, const wchar_t* text) const
{
    return SaveKey(subKey, valueName, CRegVal(text));
}

int CRegistry::SaveKey(const wchar_t* subKey, const wchar_t* valueName, const std::vector<std::wstring>& texts) const
{
    return SaveKey(subKey, valueName, CRegVal(texts));
}

int CRegistry::DeleteKey(const wchar_t* subKey, const wchar_t* valueName) const
{
    return DeleteKey(subKey, valueName, m_root);
}

int CRegistry::HasEntries(const wchar_t* subKey, uint32_t* subKeys, uint32_t* values) const
{
    return HasEntries(subKey, subKeys, values, m_root);
}

int CRegistry::GetSubKeys(const wchar_t* subKey, std::wstring& names, int depthLimit)
{
    names.clear();
    std::wstring* const previous = m_names;
    m_names = &names;
    m_depthLimit = depthLimit;
    RegistryTreeWalk(subKey, 2);
    m_names = previous;
    return 1;
}

int CRegistry::RegistryTreeWalk(const wchar_t* subKey, unsigned flags)
{
    const std::string path = Utf8(subKey);
    const auto key = IsKept(m_root) ? Registry::ReadKey(path) : std::nullopt;
    return key && Walk(path, *key, subKey ? std::wstring(subKey) : std::wstring(), flags, 0);
}

int CRegistry::Walk(const std::string& path, const kaplat::Registry::Key& key, const std::wstring& keyPath,
                    unsigned flags, unsigned short depth)
{
    if (flags & 1) {
        for (const auto& stored : key.values) {
            CRegVal value;
            value.SetRaw(stored.type, stored.data);
            if (!OnValueHit(keyPath.c_str(), string2wstring(stored.name).c_str(), value, depth))
                return 0;
        }
    }
    for (const auto& name : key.subKeys) {
        const std::wstring wideName = string2wstring(name);
        if ((flags & 2) && !OnKeyHit(wideName.c_str(), depth))
            return 0;
        const std::string childPath = path + "\\" + name;
        const auto child = Registry::ReadKey(childPath);
        if (!child)
            continue; // gone meanwhile
        if (!Walk(childPath, *child, keyPath + L"\\" + wideName, flags, static_cast<unsigned short>(depth + 1)))
            return 0;
    }
    return 1;
}

int CRegistry::OnValueHit(const wchar_t*, const wchar_t*, const CRegVal&, unsigned short)
{
    return m_names != nullptr;
}

int CRegistry::OnKeyHit(const wchar_t* keyName, unsigned short depth)
{
    if (!m_names)
        return 0;
    if (depth <= m_depthLimit) {
        *m_names += keyName;
        *m_names += L';';
    }
    return 1;
}
