#include "core/objects/KaObject.h"

#include "core/container/CZipWrapper.h"
#include "core/textio/KaQuotedText.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaStreamParser.h"
#include "core/util/KaTextCodec.h"

#include <charconv>
#include <ostream>
#include <string_view>

KaObject::KaObject(unsigned int id) : m_id(id) {}

KaObject::KaObject(const std::wstring& name) : m_name(name) {}

KaObject::KaObject(unsigned int id, const std::wstring& name) : m_id(id), m_name(name) {}

int KaObject::Compare(const KaObject* other) const
{
    return Compare(other->GetId());
}

int KaObject::Compare(unsigned int id) const
{
    if (m_id > id)
        return -1;
    return m_id < id ? 1 : 0;
}

void KaObject::Dump() const {}

void KaObject::SetName(const std::wstring& name)
{
    m_name = name;
}

void KaObject::SetName(const wchar_t* name)
{
    if (name)
        m_name = name;
    else
        m_name.clear();
}

std::ostream& KaObject::Write(std::ostream& os) const
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, m_id);
    return os << w4 << std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)) << " \""
              << KaEncodeQuotedText(wstring2string(m_name)) << '"';
}

int KaObject::Read(KaReaderObject* reader)
{
    KaStreamParser tokens = reader->GetStreamParser();
    m_id = static_cast<unsigned int>(tokens.GetInt());
    // The name changes only once the token after it was read; decoded into the name's own storage.
    const std::string_view text = tokens.GetString();
    if (text.find('%') == std::string_view::npos)
        KaAssignUtf8(m_name, text);
    else
        KaAssignUtf8(m_name, KaDecodeQuotedText(text));
    return 1;
}

bool KaObject::WriteV9(CZipWrapper* zip) const
{
    return zip && zip->WriteValue(std::uint32_t{m_id}) && zip->Write(m_name);
}

bool KaObject::ReadV9(CZipWrapper* zip)
{
    if (!zip || !zip->ReadValue(m_id))
        return false;
    std::wstring name;
    if (!zip->ReadString(name))
        return false;
    m_name = std::move(name);
    return true;
}
