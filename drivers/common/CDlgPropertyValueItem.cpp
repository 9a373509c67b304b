#include "drivers/common/CDlgPropertyValueItem.h"
#include "drivers/common/DriverStrings.h"

CDlgPropertyValueItem::CDlgPropertyValueItem(uint32_t labelId, uint32_t descriptionId)
    : m_labelId(labelId), m_label(DriverString(labelId)), m_description(descriptionId ? DriverString(descriptionId) : L"")
{
}
