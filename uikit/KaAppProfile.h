#pragma once
// The program's own part of the registry, where its windows keep what they remember (file histories, window
// places): one key per section below the root the program names at start.

#include "uikit/UiKitExport.h"

#include <optional>
#include <string>

class UIKIT_API KaAppProfile {
public:
    // The root key, for example "Software\\Dravenko\\KaVemoV9\\KaVemo"; empty (nothing kept) until set.
    static void SetRoot(const std::string& root);
    static const std::string& Root();

    static std::optional<std::wstring> GetText(const std::string& section, const std::string& entry);
    static bool SetText(const std::string& section, const std::string& entry, const std::wstring& text);
    static std::optional<int> GetInt(const std::string& section, const std::string& entry);
    static bool SetInt(const std::string& section, const std::string& entry, int value);
    static bool DeleteEntry(const std::string& section, const std::string& entry);
};
