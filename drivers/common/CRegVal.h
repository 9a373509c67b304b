#pragma once
// One typed registry value in a buffer of its own; texts are held as UTF-16LE with their terminators.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_DWORD_BIG_ENDIAN = 5;
inline constexpr uint32_t REG_LINK = 6;
inline constexpr uint32_t REG_MULTI_SZ = 7;
inline constexpr uint32_t REG_RESOURCE_LIST = 8;
inline constexpr uint32_t REG_FULL_RESOURCE_DESCRIPTOR = 9;

class CRegVal {
public:
    CRegVal() = default;
    explicit CRegVal(uint32_t value) { SetValue(value); }
    explicit CRegVal(const wchar_t* text) { SetValue(text); }
    CRegVal(const uint8_t* data, uint32_t size) { SetValue(data, size); }
    explicit CRegVal(const std::vector<std::wstring>& texts) { SetValue(texts); }

    uint32_t GetType() const { return m_type; }
    void SetType(uint32_t type) { m_type = type; }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_data.size()); }
    // Null when empty.
    const uint8_t* GetRawData() const { return m_data.empty() ? nullptr : m_data.data(); }
    uint8_t* GetRawData() { return m_data.empty() ? nullptr : m_data.data(); }

    // Each returns 1 when the type fits and 0 otherwise, leaving its out-parameter untouched.
    int GetValue(std::wstring& text) const;                // REG_SZ, REG_EXPAND_SZ, REG_LINK
    int GetValue(std::vector<std::wstring>& texts) const;  // REG_MULTI_SZ, up to the first empty text
    int GetValue(uint8_t* buffer, uint32_t size) const;    // REG_BINARY and the resource types, size equal
    int GetValue(uint32_t& value) const;                   // REG_DWORD and REG_DWORD_BIG_ENDIAN, as stored

    void SetValue(uint32_t value);
    // A null text stores the terminator alone.
    void SetValue(const wchar_t* text, int expand = 0);
    void SetValue(const wchar_t* const* texts, uint32_t count);
    void SetValue(const std::vector<std::wstring>& texts);
    void SetValue(const uint8_t* data, uint32_t size);

    CRegVal& operator=(const std::vector<std::wstring>& texts);
    CRegVal& operator=(uint32_t value);
    CRegVal& operator=(const wchar_t* text);

private:
    friend class CRegistry;
    // Type and bytes as the registry holds them.
    void SetRaw(uint32_t type, std::vector<uint8_t> data);

    uint32_t m_type = REG_NONE;
    std::vector<uint8_t> m_data;
};
