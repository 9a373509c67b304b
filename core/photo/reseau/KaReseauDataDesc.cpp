/*
 * Identifies a reseau by name and sub id, so that a photo can refer to it without holding it, and
 * compares and stores that reference. The sub name is carried along but takes no part in
 * comparisons.
 */
#include "core/photo/reseau/KaReseauDataDesc.h"

#include "core/container/CZipWrapper.h"
#include "core/objects/KaNameEquals.h"
#include "core/photo/reseau/KaReseauFile.h"
#include "core/util/KaTextCodec.h"

#include <utility>

KaReseauDataDesc::KaReseauDataDesc() = default;

KaReseauDataDesc::KaReseauDataDesc(const KaReseauDataDesc& other) = default;

KaReseauDataDesc::KaReseauDataDesc(const char* name, unsigned int id)
    : m_name(string2wstring(name))
    , m_id(id)
{
}

KaReseauDataDesc::KaReseauDataDesc(const std::wstring& name, unsigned int id)
    : m_name(name)
    , m_id(id)
{
}

KaReseauDataDesc::KaReseauDataDesc(const KaReseauFile& reseau) { Set(&reseau); }

KaReseauDataDesc& KaReseauDataDesc::operator=(const KaReseauDataDesc& other) = default;

KaReseauDataDesc::~KaReseauDataDesc() = default;

void KaReseauDataDesc::Set(const char* name, unsigned int id)
{
    m_name = string2wstring(name);
    m_id = id;
}

void KaReseauDataDesc::Set(const KaReseauFile* reseau)
{
    if (!reseau)
        return;
    m_name = reseau->GetName();
    m_id = reseau->GetSubId();
    m_subName = reseau->GetComment();
}

bool KaReseauDataDesc::operator==(const KaReseauDataDesc& other) const
{
    // The right-hand side decides how strict the test is: an id of 0 there matches by name alone.
    // So ("A", 5) == ("a", 0) is true, but ("A", 0) == ("a", 5) is false.
    return other.m_id != 0 ? ExactMatch(other) : Match(other);
}

bool KaReseauDataDesc::ExactMatch(const KaReseauDataDesc& other) const { return Match(other) && m_id == other.m_id; }

bool KaReseauDataDesc::Match(const KaReseauDataDesc& other) const { return KaNameEquals(m_name, other.m_name, false); }

bool KaReseauDataDesc::ReadV9(CZipWrapper* zip)
{
    // All three values are read before a member changes, which keeps the old reference intact on
    // failure.
    unsigned int id = 0;
    std::wstring name;
    std::wstring subName;
    if (!zip || !zip->ReadValue(id) || !zip->ReadString(name) || !zip->ReadString(subName))
        return false;
    m_id = id;
    m_name = std::move(name);
    m_subName = std::move(subName);
    return true;
}

bool KaReseauDataDesc::WriteV9(CZipWrapper* zip) const
{
    // The braces fix the id at 32 bits, the width of the record field.
    return zip && zip->WriteValue(std::uint32_t{m_id}) && zip->Write(m_name) && zip->Write(m_subName);
}
