#pragma once
// The version block of a module file: its version texts, the translation they are read in and its fixed
// version numbers.

#include "platform/VersionInfo.h"

#include <cstdint>
#include <optional>
#include <string>

// The fixed part of a version block, laid out as Windows does.
struct VS_FIXEDFILEINFO {
    uint32_t signature;
    uint32_t structVersion;
    uint32_t fileVersionMS;
    uint32_t fileVersionLS;
    uint32_t productVersionMS;
    uint32_t productVersionLS;
    uint32_t fileFlagsMask;
    uint32_t fileFlags;
    uint32_t fileOS;
    uint32_t fileType;
    uint32_t fileSubtype;
    uint32_t fileDateMS;
    uint32_t fileDateLS;
};

class CFileVersion {
public:
    CFileVersion() = default;
    explicit CFileVersion(const wchar_t* fileName) { Open(fileName); }

    // Loads the block and takes the first entry of its translation table; 1, or 0 with nothing loaded.
    int Open(const wchar_t* fileName);
    void Close();
    int IsValidVersion() const { return m_block.has_value(); }

    // The text "\StringFileInfo\<language word>\<name>"; language 0 is the loaded one. Empty when missing.
    std::wstring QueryValue(const wchar_t* name, uint32_t language = 0) const;
    std::wstring GetCompanyName() const { return QueryValue(L"CompanyName"); }
    std::wstring GetFileDescription() const { return QueryValue(L"FileDescription"); }
    std::wstring GetFileVersion() const { return QueryValue(L"FileVersion"); }
    std::wstring GetInternalName() const { return QueryValue(L"InternalName"); }
    std::wstring GetLegalCopyright() const { return QueryValue(L"LegalCopyright"); }
    std::wstring GetOriginalFilename() const { return QueryValue(L"OriginalFilename"); }
    std::wstring GetProductName() const { return QueryValue(L"ProductName"); }
    std::wstring GetProductVersion() const { return QueryValue(L"ProductVersion"); }

    int GetFixedInfo(VS_FIXEDFILEINFO& info) const;
    // "1,2,3,4"; empty when nothing is loaded.
    std::wstring GetFixedFileVersion() const;
    std::wstring GetFixedProductVersion() const;
    // A locale text (LOCALE_SENGLISHLANGUAGENAME 0x1001, LOCALE_SNATIVELANGNAME 0x4, ...) of the block's
    // language; the Windows error name when the language or the kind of text is unknown.
    std::wstring GetLanguage(uint32_t localeInfoType) const;

private:
    std::optional<kaplat::VersionInfo> m_block;
    uint32_t m_language = 0;
};
