#include "core/photo/bundle/KaBundleAOB.h"

#include "core/container/CZipWrapper.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"
#include "core/util/KaNumberText.h"

#include <ostream>

KaBundleAOB::KaBundleAOB() = default;

KaBundleAOB::KaBundleAOB(const KaBundleAOB& other)
    : TKaFlagListnode<KaBundleAOB>()
{
    *this = other;
}

KaBundleAOB& KaBundleAOB::operator=(const KaBundleAOB& other)
{
    KaFlag::operator=(other);
    m_type = other.m_type;
    m_pointId1 = other.m_pointId1;
    m_pointId2 = other.m_pointId2;
    m_value = other.m_value;
    m_accuracy = other.m_accuracy;
    m_extraValue = other.m_extraValue;
    return *this;
}

KaBundleAOB::~KaBundleAOB() = default;

void KaBundleAOB::Init()
{
    ClearFlag(~0);
    m_type = kDefaultType;
    m_pointId1 = 0;
    m_pointId2 = 0;
    m_value = 0;
    m_accuracy = kDefaultAccuracy;
    m_extraValue = 0;
}

bool KaBundleAOB::SetActive(bool active)
{
    if (active)
        SetFlag(kFlagActive);
    else
        ClearFlag(kFlagActive);
    return IsActive();
}

int KaBundleAOB::Read(KaReaderObject* reader)
{
    KaStreamParser tokens = reader->GetStreamParser();
    SetActive(tokens.GetInt() != 0);
    m_type = tokens.GetInt();
    m_pointId1 = static_cast<std::uint32_t>(tokens.GetInt());
    m_pointId2 = static_cast<std::uint32_t>(tokens.GetInt());
    m_value = tokens.GetNumber();
    m_accuracy = tokens.GetNumber();
    return 1;
}

std::ostream& KaBundleAOB::Write(std::ostream& os) const
{
    return os << StringPrintfC(" %4d", IsActive() ? 1 : 0) << StringPrintfC(" %4d", m_type)
              << StringPrintfC(" %10u %10u %18.8g %18.8g", m_pointId1, m_pointId2, m_value, m_accuracy);
}

std::ostream& KaBundleAOB::WriteGentri(std::ostream& os) const
{
    return os << StringPrintfC(" %4d %10u %10u %18.8g %18.8g", m_type, m_pointId1, m_pointId2, m_value, m_accuracy);
}

bool KaBundleAOB::ReadV9(CZipWrapper* zip)
{
    std::int16_t active = 0;
    KaBundleAOB read;
    if (!zip || !zip->ReadValue(active) || !zip->ReadValue(read.m_type) || !zip->ReadValue(read.m_pointId1)
        || !zip->ReadValue(read.m_pointId2) || !zip->ReadValue(read.m_value) || !zip->ReadValue(read.m_accuracy)
        || !zip->ReadValue(read.m_extraValue))
        return false;
    *this = read;
    SetActive(active != 0);
    return true;
}

bool KaBundleAOB::WriteV9(CZipWrapper* zip) const
{
    return zip && zip->WriteValue(static_cast<std::int16_t>(IsActive() ? 1 : 0))
           && zip->WriteValue(m_type) && zip->WriteValue(m_pointId1) && zip->WriteValue(m_pointId2)
           && zip->WriteValue(m_value) && zip->WriteValue(m_accuracy) && zip->WriteValue(m_extraValue);
}
