/*
 * Reads and writes the program's settings in the registry below one root key shared by the whole
 * process. Until SetRoot has been given a non-empty key, reads return nothing, and writes and
 * deletions return false without reaching the registry, so SetRoot has to come first.
 */
#include "uikit/KaAppProfile.h"

#include "core/util/KaTextCodec.h"
#include "platform/Registry.h"

namespace {

std::string& RootKey()
{
    // A local static is built on first use, so even a call from another static's constructor finds
    // it ready.
    static std::string root;
    return root;
}

std::string Key(const std::string& section)
{
    return RootKey() + "\\" + section;
}

} // namespace

void KaAppProfile::SetRoot(const std::string& root)
{
    RootKey() = root;
}

const std::string& KaAppProfile::Root()
{
    return RootKey();
}

std::optional<std::wstring> KaAppProfile::GetText(const std::string& section, const std::string& entry)
{
    if (RootKey().empty())
        return std::nullopt;
    const auto text = kaplat::Registry::GetText(Key(section), entry);
    return text ? std::optional<std::wstring>(string2wstring(*text)) : std::nullopt;
}

bool KaAppProfile::SetText(const std::string& section, const std::string& entry, const std::wstring& text)
{
    return !RootKey().empty() && kaplat::Registry::SetText(Key(section), entry, wstring2string(text));
}

std::optional<int> KaAppProfile::GetInt(const std::string& section, const std::string& entry)
{
    if (RootKey().empty())
        return std::nullopt;
    const auto number = kaplat::Registry::GetNumber(Key(section), entry);
    return number ? std::optional<int>(static_cast<int>(*number)) : std::nullopt;
}

bool KaAppProfile::SetInt(const std::string& section, const std::string& entry, int value)
{
    // Stored as unsigned 32 bits: -1 goes in as 0xFFFFFFFF, and the cast in GetInt turns it back
    // into -1.
    return !RootKey().empty() && kaplat::Registry::SetNumber(Key(section), entry, static_cast<std::uint32_t>(value));
}

bool KaAppProfile::DeleteEntry(const std::string& section, const std::string& entry)
{
    return !RootKey().empty() && kaplat::Registry::DeleteValue(Key(section), entry);
}
