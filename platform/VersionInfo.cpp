#include "VersionInfo.h"
#include "RegistryTree.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace kaplat {
namespace {

constexpr std::string_view kMagic = "KaVemoVersion 1";
constexpr std::size_t kMaxBlock = 1 << 20;

bool ParseVersion(std::string_view text, std::array<uint16_t, 4>& parts)
{
    parts = {};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto dot = text.find('.');
        const auto item = text.substr(0, dot);
        auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), parts[i]);
        if (item.empty() || ec != std::errc() || end != item.data() + item.size())
            return false;
        if (dot == std::string_view::npos)
            return true;
        text.remove_prefix(dot + 1);
    }
    return false;
}

// "0407 04b0, 0409 04b0": language and code page pairs.
bool ParseTranslations(std::string_view text, std::vector<uint32_t>& out)
{
    while (!text.empty()) {
        const auto comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        uint16_t language = 0, codePage = 0;
        auto r1 = std::from_chars(item.data(), item.data() + item.size(), language, 16);
        if (r1.ec != std::errc() || r1.ptr == item.data() + item.size() || *r1.ptr != ' ')
            return false;
        auto r2 = std::from_chars(r1.ptr + 1, item.data() + item.size(), codePage, 16);
        if (r2.ec != std::errc() || r2.ptr != item.data() + item.size())
            return false;
        out.push_back(uint32_t(language) << 16 | codePage);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return !out.empty();
}

bool ReadAt(int fd, uint64_t offset, std::size_t size, void* out, uint64_t fileSize)
{
    if (offset > fileSize || size > fileSize - offset)
        return false;
    auto* dst = static_cast<char*>(out);
    while (size > 0) {
        const ssize_t n = ::pread(fd, dst, size, static_cast<off_t>(offset));
        if (n <= 0)
            return false;
        dst += n;
        offset += static_cast<uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The contents of the named section of an ELF file of one class, every read checked against the file.
template <class Ehdr, class Shdr>
std::optional<std::string> ReadSection(int fd, uint64_t fileSize, std::string_view name)
{
    Ehdr header;
    if (!ReadAt(fd, 0, sizeof header, &header, fileSize) || header.e_shentsize != sizeof(Shdr))
        return std::nullopt;
    uint64_t count = header.e_shnum;
    uint64_t namesIndex = header.e_shstrndx;
    Shdr first;
    if (header.e_shoff == 0 || !ReadAt(fd, header.e_shoff, sizeof first, &first, fileSize))
        return std::nullopt;
    if (count == 0)
        count = first.sh_size;
    if (namesIndex == SHN_XINDEX)
        namesIndex = first.sh_link;
    if (count == 0 || namesIndex >= count || count > fileSize / sizeof(Shdr))
        return std::nullopt;
    std::vector<Shdr> sections(count);
    if (!ReadAt(fd, header.e_shoff, count * sizeof(Shdr), sections.data(), fileSize))
        return std::nullopt;
    const Shdr& namesSection = sections[namesIndex];
    if (namesSection.sh_size > kMaxBlock * 16)
        return std::nullopt;
    std::string names(namesSection.sh_size, '\0');
    if (!ReadAt(fd, namesSection.sh_offset, names.size(), names.data(), fileSize))
        return std::nullopt;
    for (const Shdr& section : sections) {
        if (section.sh_name >= names.size() || section.sh_type == SHT_NOBITS)
            continue;
        const char* sectionName = names.data() + section.sh_name;
        if (std::string_view(sectionName, strnlen(sectionName, names.size() - section.sh_name)) != name)
            continue;
        if (section.sh_size > kMaxBlock)
            return std::nullopt;
        std::string data(section.sh_size, '\0');
        if (!ReadAt(fd, section.sh_offset, data.size(), data.data(), fileSize))
            return std::nullopt;
        return data;
    }
    return std::nullopt;
}

std::optional<std::string> ReadElfSection(const std::string& path, std::string_view name)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> result;
    struct stat st;
    unsigned char ident[EI_NIDENT];
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const auto size = static_cast<uint64_t>(st.st_size);
        if (ReadAt(fd, 0, sizeof ident, ident, size) && std::memcmp(ident, ELFMAG, SELFMAG) == 0 &&
            ident[EI_DATA] == ELFDATA2LSB) {
            if (ident[EI_CLASS] == ELFCLASS64)
                result = ReadSection<Elf64_Ehdr, Elf64_Shdr>(fd, size, name);
            else if (ident[EI_CLASS] == ELFCLASS32)
                result = ReadSection<Elf32_Ehdr, Elf32_Shdr>(fd, size, name);
        }
    }
    ::close(fd);
    return result;
}

} // namespace

std::optional<VersionInfo> VersionInfo::Parse(std::string_view block)
{
    while (!block.empty() && block.back() == '\0')
        block.remove_suffix(1);
    VersionInfo info;
    bool first = true;
    while (!block.empty()) {
        const auto end = block.find('\n');
        std::string_view line = block.substr(0, end);
        block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
        if (first) {
            if (line != kMagic)
                return std::nullopt;
            first = false;
            continue;
        }
        const auto equals = line.find('=');
        if (line.empty() || line.front() != '\\' || equals == std::string_view::npos)
            return std::nullopt;
        const auto key = line.substr(0, equals);
        const auto value = line.substr(equals + 1);
        if (detail::SameNameNoCase(key, "\\FixedFileVersion") && !ParseVersion(value, info.m_fileVersion))
            return std::nullopt;
        if (detail::SameNameNoCase(key, "\\FixedProductVersion") && !ParseVersion(value, info.m_productVersion))
            return std::nullopt;
        if (detail::SameNameNoCase(key, "\\VarFileInfo\\Translation") && !ParseTranslations(value, info.m_translations))
            return std::nullopt;
        info.m_entries.emplace_back(key, value);
    }
    if (first)
        return std::nullopt;
    return info;
}

std::optional<VersionInfo> VersionInfo::FromFile(const std::string& path)
{
    auto block = ReadElfSection(path, kSection);
    return block ? Parse(*block) : std::nullopt;
}

std::optional<VersionInfo> VersionInfo::FromModule(void* handle)
{
    if (!handle)
        return std::nullopt;
    const void* symbol = ::dlsym(handle, kSymbol);
    link_map* module = nullptr;
    Dl_info where{};
    void* entryAddress = nullptr;
    if (!symbol || ::dlinfo(handle, RTLD_DI_LINKMAP, &module) != 0 || !module ||
        !::dladdr1(symbol, &where, &entryAddress, RTLD_DL_SYMENT) || !entryAddress)
        return std::nullopt;
    const auto* entry = static_cast<const ElfW(Sym)*>(entryAddress);
    // dlsym also searches the module's dependencies; their blocks are not this module's.
    if (!where.dli_fname || !module->l_name || std::strcmp(where.dli_fname, module->l_name) != 0)
        return std::nullopt;
    return Parse(std::string_view(static_cast<const char*>(symbol), std::min<std::size_t>(entry->st_size, kMaxBlock)));
}

std::optional<std::string> VersionInfo::Query(std::string_view path) const
{
    for (const auto& [key, value] : m_entries) {
        if (detail::SameNameNoCase(key, path))
            return value;
    }
    return std::nullopt;
}

} // namespace kaplat
