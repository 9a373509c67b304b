#include "core/points/KaLogItem.h"

#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaStreamParser.h"
#include "core/textio/KaWriter.h"

#include <ctime>
#include <ostream>
#include <string>

const eKaPointRWMask KaLogItem::kPointColumns[] = {KaPointRWId, KaPointRWX,  KaPointRWY,  KaPointRWZ,
                                                   KaPointRWDx, KaPointRWDy, KaPointRWDz, KaPointRWEnd};
const eKaPointRWMask KaLogItem::kImageColumns[] = {KaPointRWPhoto, KaPointRWX, KaPointRWY, KaPointRWEnd};

KaLogItem::KaLogItem() : m_images(kImageColumns) {}

KaLogItem::KaLogItem(const KaPoint& point, const KaPointList* images, eKaMeasureMode mode, unsigned int number)
    : m_point(point)
    , m_images(kImageColumns)
    , m_mode(mode)
    , m_number(number)
{
    if (images)
        images->CopyTo(&m_images);
    TimeStamp();
}

KaLogItem::KaLogItem(KaReaderObject* reader) : KaLogItem() { Read(reader); }

KaLogItem::KaLogItem(const KaLogItem& other) = default;

KaLogItem& KaLogItem::operator=(const KaLogItem& other) = default;

KaLogItem::~KaLogItem() = default;

void KaLogItem::TimeStamp() { m_point.SetId(static_cast<unsigned int>(std::time(nullptr))); }

std::ostream& KaLogItem::Write(std::ostream& os) const
{
    m_point.Write(os, kPointColumns);
    // Whatever the stream's locale: no digit grouping.
    os << w4 << std::to_string(static_cast<std::int32_t>(m_mode)) << w4 << std::to_string(m_number) << ' '
       << KaBeginBlock;
    for (const KaPoint* image = m_images.First(); image; image = image->NextConst())
        image->Write(os, kImageColumns);
    return os << KaEndBlock;
}

int KaLogItem::Read(KaReaderObject* reader)
{
    KaStreamParser tokens = reader->GetStreamParser();
    m_point.Read(reader, kPointColumns);
    m_mode = static_cast<eKaMeasureMode>(tokens.GetInt());
    m_number = static_cast<unsigned int>(tokens.GetInt());
    tokens.GetParser().GetToken(KaTokBlockOpen);
    tokens.Next();
    return m_images.Read(reader);
}
