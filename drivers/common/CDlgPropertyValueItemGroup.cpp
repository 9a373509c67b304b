#include "drivers/common/CDlgPropertyValueItemGroup.h"

CDlgPropertyValueItemGroup& CDlgPropertyValueItemGroup::Add(std::unique_ptr<CDlgPropertyValueItem> child)
{
    m_children.push_back(std::move(child));
    return *this;
}

void CDlgPropertyValueItemGroup::Commit()
{
    for (const auto& child : m_children)
        child->Commit();
}
