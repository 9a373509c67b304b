#pragma once
// A module's version block (version texts per translation, the translation table and the fixed version
// numbers) as kaso_version_block() builds it into the module; read from a module file or a loaded module.

#include "PlatformExport.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kaplat {

class PLATFORM_API VersionInfo {
public:
    // Where the block lives: an ELF section of the file and an exported symbol of the loaded module.
    static constexpr const char* kSection = ".kavemo_version";
    static constexpr const char* kSymbol = "KaVemoVersionBlock";

    // Nothing when the text is not a version block.
    static std::optional<VersionInfo> Parse(std::string_view block);
    // Nothing when the file is not a readable ELF module or has no valid block.
    static std::optional<VersionInfo> FromFile(const std::string& path);
    // The block of the module behind a handle of dlopen; nothing when that module has none of its own.
    static std::optional<VersionInfo> FromModule(void* handle);

    // The entry at a query path such as "\StringFileInfo\040704b0\ProductName" (compared without case).
    std::optional<std::string> Query(std::string_view path) const;
    // Language identifier in the high half and code page in the low half of each entry.
    const std::vector<uint32_t>& Translations() const { return m_translations; }
    // Four 16-bit parts, most significant first.
    const std::array<uint16_t, 4>& FileVersion() const { return m_fileVersion; }
    const std::array<uint16_t, 4>& ProductVersion() const { return m_productVersion; }

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
    std::vector<uint32_t> m_translations;
    std::array<uint16_t, 4> m_fileVersion{};
    std::array<uint16_t, 4> m_productVersion{};
};

} // namespace kaplat
