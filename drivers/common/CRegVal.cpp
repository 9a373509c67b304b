#include "drivers/common/CRegVal.h"
#include "core/util/KaTextCodec.h"

#include <cstring>

namespace {

void AppendText(std::vector<uint8_t>& data, const wchar_t* text)
{
    if (text) {
        const std::string units = KaWideToUtf16Le(text);
        data.insert(data.end(), units.begin(), units.end());
    }
    data.insert(data.end(), {0, 0});
}

// The length in bytes of the UTF-16 text starting at from, up to its terminator or the end of the data.
std::size_t TextBytes(const std::vector<uint8_t>& data, std::size_t from)
{
    std::size_t end = from;
    while (end + 1 < data.size() && (data[end] || data[end + 1]))
        end += 2;
    return end - from;
}

} // namespace

int CRegVal::GetValue(std::wstring& text) const
{
    if (m_type != REG_SZ && m_type != REG_EXPAND_SZ && m_type != REG_LINK)
        return 0;
    text = KaUtf16LeToWide(m_data.data(), TextBytes(m_data, 0));
    return 1;
}

int CRegVal::GetValue(std::vector<std::wstring>& texts) const
{
    if (m_type != REG_MULTI_SZ)
        return 0;
    texts.clear();
    for (std::size_t at = 0; at + 1 < m_data.size();) {
        const std::size_t bytes = TextBytes(m_data, at);
        if (bytes == 0)
            break;
        texts.push_back(KaUtf16LeToWide(m_data.data() + at, bytes));
        at += bytes + 2;
    }
    return 1;
}

int CRegVal::GetValue(uint8_t* buffer, uint32_t size) const
{
    if ((m_type != REG_BINARY && m_type != REG_RESOURCE_LIST && m_type != REG_FULL_RESOURCE_DESCRIPTOR) ||
        size != m_data.size() || !buffer)
        return 0;
    if (size)
        std::memcpy(buffer, m_data.data(), size);
    return 1;
}

int CRegVal::GetValue(uint32_t& value) const
{
    if ((m_type != REG_DWORD && m_type != REG_DWORD_BIG_ENDIAN) || m_data.size() < 4)
        return 0;
    std::memcpy(&value, m_data.data(), 4);
    return 1;
}

void CRegVal::SetValue(uint32_t value)
{
    m_type = REG_DWORD;
    m_data.assign(4, 0);
    std::memcpy(m_data.data(), &value, 4);
}

void CRegVal::SetValue(const wchar_t* text, int expand)
{
    m_type = expand ? REG_EXPAND_SZ : REG_SZ;
    m_data.clear();
    AppendText(m_data, text);
}

void CRegVal::SetValue(const wchar_t* const* texts, uint32_t count)
{
    m_type = REG_MULTI_SZ;
    m_data.clear();
    for (uint32_t i = 0; i < count; ++i)
        AppendText(m_data, texts[i]);
    m_data.insert(m_data.end(), {0, 0});
    if (count == 0)
        m_data.insert(m_data.end(), {0, 0});
}

void CRegVal::SetValue(const std::vector<std::wstring>& texts)
{
    std::vector<const wchar_t*> pointers;
    for (const auto& text : texts)
        pointers.push_back(text.c_str());
    SetValue(pointers.data(), static_cast<uint32_t>(pointers.size()));
}

void CRegVal::SetValue(const uint8_t* data, uint32_t size)
{
    m_type = REG_BINARY;
    m_data.assign(data, data ? data + size : data);
}

void CRegVal::SetRaw(uint32_t type, std::vector<uint8_t> data)
{
    m_type = type;
    m_data = std::move(data);
}

CRegVal& CRegVal::operator=(const std::vector<std::wstring>& texts)
{
    SetValue(texts);
    return *this;
}

CRegVal& CRegVal::operator=(uint32_t value)
{
    SetValue(value);
    return *this;
}

CRegVal& CRegVal::operator=(const wchar_t* text)
{
    SetValue(text);
    return *this;
}
