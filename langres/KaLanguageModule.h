#pragma once
// The language module of one deliverable (the main program, a driver module, the CAD plug-in): German texts
// are built in; other languages come from a shared library named after the deliverable and the language
// ("KaVemo_English.so" beside "KaVemo"), found beside the deliverable, checked for its version block and
// loaded once. The language is the registry value "KasoLanguage" that all deliverables share.
//
// Each deliverable links its own copy of this state; it belongs to the user-interface thread.

#include "langres/KaResourceLibrary.h"
#include "langres/KaStringTable.h"

#include <cstdint>
#include <string>
#include <vector>

// Where the language choice is kept, in the current user's registry.
inline constexpr const char* KaLanguageRegistryKey = "Software\\Dravenko\\KASOPLANUM 10 V9";
inline constexpr const char* KaLanguageRegistryValue = "KasoLanguage";
// The file extension of language modules.
inline constexpr const wchar_t* KaLanguageModuleExtension = L".so";

// The deliverable's file, from which the language module's path is built (the program's or module's full
// path, or only its name).
void SetLanguageModuleName(const std::wstring& name);
const std::wstring& GetLanguageModuleName();

// The value "KasoLanguage", empty when it is missing or no text.
std::wstring GetLanguageSetting();
// True when a language is chosen: the setting has at least 3 characters.
bool HasLanguageSetting();
bool SaveLanguageSetting(const std::wstring& language);

// Folder, base name and extension of moduleName joined as folder + base + "_" + language + extension; the
// module's own extension when extension is empty.
std::wstring MakeLanguageModulePath(const std::wstring& moduleName, const std::wstring& language,
                                    const std::wstring& extension);
// The language module's path for the language setting; empty when no language is set.
std::wstring BuildLanguageModulePath(const std::wstring& moduleName);

// Checks and loads the language module and makes it the language resource handle, with setProcessResource
// also the deliverable's resource handle. 1 loaded; 0 failed, after a message box that names the file and
// says why.
int LoadLanguageModule(const std::wstring& path, bool setProcessResource);
// Loads the module of the chosen language (see LoadLanguageModule); a library given gets it as its resource
// handle. Without a chosen language, a module loaded before becomes the resource handle again. 1 when a
// language module is in use.
int InitLanguageModule(KaResourceLibrary* library, bool setProcessResource);
bool IsLanguageModuleMissing();

// The handle of the loaded language module, null while none is loaded; setting ignores null.
KaResourceHandle GetLanguageResourceHandle();
void SetLanguageResourceHandle(KaResourceHandle handle);

// The deliverable's current resource handle (null: its built-in texts).
KaResourceHandle GetResourceHandle();
void SetResourceHandle(KaResourceHandle handle);

// The language modules installed beside moduleName whose version block is valid, each with its display name
// (the text of nameId in the module) and its language key (the text after the first underscore of its base
// name); modules whose display name contains "Deutsch" are left out. Returns the number appended.
int EnumLanguageModules(std::vector<std::wstring>& displayNames, std::vector<std::wstring>& languageKeys,
                        const std::wstring& moduleName, std::uint32_t nameId);

// The text of a string id: from the current resource handle, then from the library's handle, then from the
// built-in table; empty when none has it.
std::wstring KaLoadString(std::uint32_t id, const KaStringTable& builtIn, const KaResourceLibrary* library = nullptr);
