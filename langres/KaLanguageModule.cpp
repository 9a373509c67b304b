#include "langres/KaLanguageModule.h"
#include "langres/KaLanguageState.h"

#include "core/util/KaTextCodec.h"
#include "platform/MessageBox.h"
#include "platform/ModuleLoader.h"
#include "platform/Registry.h"
#include "platform/VersionInfo.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace {

constexpr const char* kNote =
    "A part of KASOPLANUM 10 will not switch into the desired language.\n"
    "Ein Teil von KASOPLANUM 10 wird die Sprache nicht umschalten.\n"
    "Une partie de KASOPLANUM 10 va pas changer dans la langue souhaitée";

void ShowLoadError(const std::wstring& path, const std::string& reason)
{
    std::string text = "Error Loading Language DLL " + wstring2string(path) + " \n";
    text += reason.empty() ? std::string("IsValidVersion() failed") : reason;
    text += "\n\n";
    text += kNote;
    kaplat::MessageBox::Show(text, "", kaplat::MessageBox::Ok);
}

// The table that the module exports; nothing when it exports none.
std::optional<KaStringTable> TableOf(const kaplat::ModuleLoader& module)
{
    const auto fn = reinterpret_cast<KaLanguageTableFn>(module.Symbol(KaLanguageTableSymbol));
    if (!fn)
        return std::nullopt;
    std::size_t count = 0;
    const KaStringEntry* entries = fn(&count);
    if (!entries && count != 0)
        return std::nullopt;
    return KaStringTable(std::span<const KaStringEntry>(entries, count));
}

bool HasValidVersion(const std::string& path)
{
    const auto info = kaplat::VersionInfo::FromFile(path);
    return info && !info->Translations().empty();
}

struct SplitPath {
    std::wstring folder; // with its trailing separator
    std::wstring base;
    std::wstring extension; // with its dot
};

SplitPath Split(const std::wstring& path)
{
    SplitPath parts;
    const std::size_t slash = path.find_last_of(L"/\\");
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    parts.folder = path.substr(0, nameStart);
    const std::wstring name = path.substr(nameStart);
    const std::size_t dot = name.find_last_of(L'.');
    parts.base = dot == std::wstring::npos ? name : name.substr(0, dot);
    parts.extension = dot == std::wstring::npos ? std::wstring() : name.substr(dot);
    return parts;
}

} // namespace

KaLanguageState& KaLanguageState::Current()
{
    static KaLanguageState process;
    return Installed() ? *Installed() : process;
}

KaLanguageState* KaLanguageState::Install(KaLanguageState* state)
{
    KaLanguageState* previous = Installed();
    Installed() = state;
    return previous;
}

KaLanguageState*& KaLanguageState::Installed()
{
    static KaLanguageState* installed = nullptr;
    return installed;
}

KaLanguageState::KaLanguageState() = default;
KaLanguageState::~KaLanguageState() = default;

void SetLanguageModuleName(const std::wstring& name)
{
    KaLanguageState::Current().moduleName = name;
}

const std::wstring& GetLanguageModuleName()
{
    return KaLanguageState::Current().moduleName;
}

std::wstring GetLanguageSetting()
{
    const auto text = kaplat::Registry::GetText(KaLanguageRegistryKey, KaLanguageRegistryValue);
    return text ? string2wstring(*text) : std::wstring();
}

bool HasLanguageSetting()
{
    return GetLanguageSetting().size() >= 3;
}

bool SaveLanguageSetting(const std::wstring& language)
{
    return kaplat::Registry::SetText(KaLanguageRegistryKey, KaLanguageRegistryValue, wstring2string(language));
}

std::wstring MakeLanguageModulePath(const std::wstring& moduleName, const std::wstring& language,
                                    const std::wstring& extension)
{
    const SplitPath parts = Split(moduleName);
    return parts.folder + parts.base + L"_" + language + (extension.empty() ? parts.extension : extension);
}

std::wstring BuildLanguageModulePath(const std::wstring& moduleName)
{
    const std::wstring language = GetLanguageSetting();
    if (language.empty())
        return {};
    return MakeLanguageModulePath(moduleName, language, KaLanguageModuleExtension);
}

int LoadLanguageModule(const std::wstring& path, bool setProcessResource)
{
    const std::string file = wstring2string(path);
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        ShowLoadError(path, std::strerror(errno));
        return 0;
    }
    if (!HasValidVersion(file)) {
        ShowLoadError(path, "");
        return 0;
    }
    auto loaded = std::make_unique<KaLanguageState::LoadedModule>();
    if (!loaded->module.Load(file)) {
        ShowLoadError(path, loaded->module.Error());
        return 0;
    }
    const auto table = TableOf(loaded->module);
    if (!table) {
        ShowLoadError(path, std::string("The module has no string table (") + KaLanguageTableSymbol + ").");
        return 0;
    }
    loaded->table = *table;
    KaLanguageState& state = KaLanguageState::Current();
    state.languageResource = &loaded->table;
    state.loaded.push_back(std::move(loaded));
    if (setProcessResource)
        state.currentResource = state.languageResource;
    return 1;
}

int InitLanguageModule(KaResourceLibrary* library, bool setProcessResource)
{
    const std::wstring path = BuildLanguageModulePath(GetLanguageModuleName());
    if (!path.empty() && HasLanguageSetting()) {
        if (!LoadLanguageModule(path, setProcessResource))
            return 0;
        if (library)
            library->resource = GetLanguageResourceHandle();
        return 1;
    }
    if (!IsLanguageModuleMissing())
        SetResourceHandle(GetLanguageResourceHandle());
    return 0;
}

bool IsLanguageModuleMissing()
{
    return KaLanguageState::Current().loaded.empty();
}

KaResourceHandle GetLanguageResourceHandle()
{
    return KaLanguageState::Current().languageResource;
}

void SetLanguageResourceHandle(KaResourceHandle handle)
{
    if (handle)
        KaLanguageState::Current().languageResource = handle;
}

KaResourceHandle GetResourceHandle()
{
    return KaLanguageState::Current().currentResource;
}

void SetResourceHandle(KaResourceHandle handle)
{
    KaLanguageState::Current().currentResource = handle;
}

int EnumLanguageModules(std::vector<std::wstring>& displayNames, std::vector<std::wstring>& languageKeys,
                        const std::wstring& moduleName, std::uint32_t nameId)
{
    const SplitPath parts = Split(moduleName);
    const std::wstring prefix = parts.base + L"_";
    const std::filesystem::path folder(wstring2string(parts.folder.empty() ? L"." : parts.folder));
    std::error_code ec;
    std::vector<std::filesystem::path> candidates;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::wstring name = string2wstring(entry.path().filename().string());
        const std::wstring extension = KaLanguageModuleExtension;
        if (name.size() > prefix.size() + extension.size() && name.starts_with(prefix) && name.ends_with(extension))
            candidates.push_back(entry.path());
    }
    std::sort(candidates.begin(), candidates.end());

    int count = 0;
    for (const auto& candidate : candidates) {
        if (!HasValidVersion(candidate.string()))
            continue;
        kaplat::ModuleLoader module;
        if (!module.Load(std::filesystem::absolute(candidate, ec).string()))
            continue;
        const auto table = TableOf(module);
        const char* text = table ? table->Find(nameId) : nullptr;
        const std::wstring displayName = text ? string2wstring(text) : std::wstring();
        module.Unload();
        if (displayName.empty() || displayName.find(L"Deutsch") != std::wstring::npos)
            continue;
        const std::wstring base = string2wstring(candidate.stem().string());
        const std::size_t underscore = base.find(L'_');
        const std::wstring key = underscore == std::wstring::npos ? base : base.substr(underscore + 1);
        if (key.empty())
            continue;
        displayNames.push_back(displayName);
        languageKeys.push_back(key);
        ++count;
    }
    return count;
}

std::wstring KaLoadString(std::uint32_t id, const KaStringTable& builtIn, const KaResourceLibrary* library)
{
    const char* text = nullptr;
    if (const KaResourceHandle current = GetResourceHandle())
        text = current->Find(id);
    if (!text && library && library->resource)
        text = library->resource->Find(id);
    if (!text)
        text = builtIn.Find(id);
    return text ? string2wstring(text) : std::wstring();
}
