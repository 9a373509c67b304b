#include "drivers/common/CFileVersion.h"
#include "core/util/KaTextCodec.h"

#include <array>
#include <cstdio>

namespace {

constexpr uint32_t kLocaleDisplayName = 0x0002;
constexpr uint32_t kLocaleAbbreviation = 0x0003;
constexpr uint32_t kLocaleNativeName = 0x0004;
constexpr uint32_t kLocaleIso639 = 0x0059;
constexpr uint32_t kLocaleIso3166 = 0x005A;
constexpr uint32_t kLocaleEnglishName = 0x1001;

struct LocaleTexts {
    uint32_t lcid;
    const char* displayName;
    const char* abbreviation;
    const char* nativeName;
    const char* iso639;
    const char* iso3166;
    const char* englishName;
};

// The languages the product's language modules are made for.
constexpr std::array<LocaleTexts, 9> kLocales = {{
    {0x0405, "Czech (Czechia)", "CSY", "čeština", "cs", "CZ", "Czech"},
    {0x0407, "German (Germany)", "DEU", "Deutsch", "de", "DE", "German"},
    {0x0409, "English (United States)", "ENU", "English", "en", "US", "English"},
    {0x040C, "French (France)", "FRA", "français", "fr", "FR", "French"},
    {0x0410, "Italian (Italy)", "ITA", "italiano", "it", "IT", "Italian"},
    {0x0413, "Dutch (Netherlands)", "NLD", "Nederlands", "nl", "NL", "Dutch"},
    {0x0415, "Polish (Poland)", "PLK", "polski", "pl", "PL", "Polish"},
    {0x0809, "English (United Kingdom)", "ENG", "English", "en", "GB", "English"},
    {0x0C0A, "Spanish (Spain)", "ESN", "español", "es", "ES", "Spanish"},
}};

std::wstring VersionText(const std::array<uint16_t, 4>& parts)
{
    char text[32];
    std::snprintf(text, sizeof text, "%u,%u,%u,%u", parts[0], parts[1], parts[2], parts[3]);
    return string2wstring(text);
}

uint32_t High(const std::array<uint16_t, 4>& parts) { return uint32_t(parts[0]) << 16 | parts[1]; }
uint32_t Low(const std::array<uint16_t, 4>& parts) { return uint32_t(parts[2]) << 16 | parts[3]; }

} // namespace

int CFileVersion::Open(const wchar_t* fileName)
{
    Close();
    if (!fileName)
        return 0;
    auto block = kaplat::VersionInfo::FromFile(wstring2string(fileName));
    if (!block || block->Translations().empty())
        return 0;
    m_language = block->Translations().front();
    m_block = std::move(block);
    return 1;
}

void CFileVersion::Close()
{
    m_block.reset();
    m_language = 0;
}

std::wstring CFileVersion::QueryValue(const wchar_t* name, uint32_t language) const
{
    if (!m_block || !name)
        return {};
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%08x\\", language ? language : m_language);
    const auto text = m_block->Query(prefix + wstring2string(name));
    return text ? string2wstring(*text) : std::wstring();
}

int CFileVersion::GetFixedInfo(VS_FIXEDFILEINFO& info) const
{
    if (!m_block)
        return 0;
    info = {};
    info.signature = 0xFEEF04BD;
    info.structVersion = 0x00010000;
    info.fileVersionMS = High(m_block->FileVersion());
    info.fileVersionLS = Low(m_block->FileVersion());
    info.productVersionMS = High(m_block->ProductVersion());
    info.productVersionLS = Low(m_block->ProductVersion());
    return 1;
}

std::wstring CFileVersion::GetFixedFileVersion() const
{
    return m_block ? VersionText(m_block->FileVersion()) : std::wstring();
}

std::wstring CFileVersion::GetFixedProductVersion() const
{
    return m_block ? VersionText(m_block->ProductVersion()) : std::wstring();
}

std::wstring CFileVersion::GetLanguage(uint32_t localeInfoType) const
{
    if (!m_block)
        return {};
    const uint32_t lcid = (m_language >> 16) | 0x400;
    const LocaleTexts* locale = nullptr;
    for (const auto& entry : kLocales) {
        if (entry.lcid == lcid)
            locale = &entry;
    }
    if (!locale)
        return L"ERROR_INVALID_PARAMETER";
    switch (localeInfoType) {
    case kLocaleDisplayName:
        return string2wstring(locale->displayName);
    case kLocaleAbbreviation:
        return string2wstring(locale->abbreviation);
    case kLocaleNativeName:
        return string2wstring(locale->nativeName);
    case kLocaleIso639:
        return string2wstring(locale->iso639);
    case kLocaleIso3166:
        return string2wstring(locale->iso3166);
    case kLocaleEnglishName:
        return string2wstring(locale->englishName);
    default:
        return L"ERROR_INVALID_FLAGS";
    }
}
