#pragma once
// Reading, writing, deleting and walking keys and values of the registry below a root key. Only the current
// user's root is kept (in the platform's registry file); the other roots hold nothing and refuse changes.

#include "drivers/common/CRegVal.h"
#include "platform/Registry.h"

#include <cstdint>
#include <string>
#include <vector>

enum class HKEY : uint32_t {
    ClassesRoot = 0x80000000,
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
    Users = 0x80000003,
};
inline constexpr HKEY HKEY_CLASSES_ROOT = HKEY::ClassesRoot;
inline constexpr HKEY HKEY_CURRENT_USER = HKEY::CurrentUser;
inline constexpr HKEY HKEY_LOCAL_MACHINE = HKEY::LocalMachine;
inline constexpr HKEY HKEY_USERS = HKEY::Users;

class CRegistry {
public:
    explicit CRegistry(HKEY root = HKEY_CURRENT_USER) : m_root(root) {}
    // Takes the other's root key only.
    CRegistry(const CRegistry& other) : m_root(other.m_root) {}
    CRegistry& operator=(const CRegistry& other) = default;
    virtual ~CRegistry() = default;

    HKEY GetKey() const { return m_root; }
    HKEY SetKey(HKEY root);
    // The predefined key of the local machine (a null or empty machine name) becomes the root; other
    // machines cannot be reached.
    int Connect(const wchar_t* machine, HKEY predefined);

    // All of these return 1 on success and 0 on failure; a failed load leaves its out-parameter untouched.
    int LoadKey(const wchar_t* subKey, const wchar_t* valueName, CRegVal& value) const;
    int LoadKey(const wchar_t* subKey, const wchar_t* valueName, uint32_t& value) const;
    int LoadKey(const wchar_t* subKey, const wchar_t* valueName, uint8_t* buffer, uint32_t size) const;
    int LoadKey(const wchar_t* subKey, const wchar_t* valueName, std::wstring& text) const;
    int LoadKey(const wchar_t* subKey, const wchar_t* valueName, std::vector<std::wstring>& texts) const;
    // Creates the sub-key and its missing parents.
    int SaveKey(const wchar_t* subKey, const wchar_t* valueName, const CRegVal& value) const;
    int SaveKey(const wchar_t* subKey, const wchar_t* valueName, const uint32_t& value) const;
    int SaveKey(const wchar_t* subKey, const wchar_t* valueName, const uint8_t* data, uint32_t size) const;
    int SaveKey(const wchar_t* subKey, const wchar_t* valueName, const wchar_t* text) const;
    int SaveKey(const wchar_t* subKey, const wchar_t* valueName, const std::vector<std::wstring>& texts) const;
    // With a value name deletes that value; with null deletes the sub-key with everything below it.
    int DeleteKey(const wchar_t* subKey, const wchar_t* valueName) const;
    // Counts the direct sub-keys and values (either pointer may be null); 1 when there is at least one.
    int HasEntries(const wchar_t* subKey, uint32_t* subKeys, uint32_t* values) const;

    static int LoadKey(const wchar_t* subKey, const wchar_t* valueName, CRegVal& value, HKEY root);
    static int SaveKey(const wchar_t* subKey, const wchar_t* valueName, const CRegVal& value, HKEY root);
    static int DeleteKey(const wchar_t* subKey, const wchar_t* valueName, HKEY root);
    static int HasEntries(const wchar_t* subKey, uint32_t* subKeys, uint32_t* values, HKEY root);

    // Fills names with every sub-key the walk meets at a level not deeper than depthLimit (0: the direct
    // sub-keys), each followed by ";"; returns 1.
    int GetSubKeys(const wchar_t* subKey, std::wstring& names, int depthLimit);
    // Walks the sub-key (the root when null): flag 1 visits values, flag 2 sub-keys. 1 when the walk ran to
    // its end, 0 when a hook stopped it or a key could not be read.
    int RegistryTreeWalk(const wchar_t* subKey, unsigned flags);

protected:
    // Non-zero to go on. The defaults collect sub-key names while GetSubKeys runs and stop otherwise.
    virtual int OnValueHit(const wchar_t* keyPath, const wchar_t* valueName, const CRegVal& value,
                           unsigned short depth);
    virtual int OnKeyHit(const wchar_t* keyName, unsigned short depth);

private:
    int Walk(const std::string& path, const kaplat::Registry::Key& key, const std::wstring& keyPath, unsigned flags,
             unsigned short depth);

    HKEY m_root;
    std::wstring* m_names = nullptr;
    int m_depthLimit = 0;
};
