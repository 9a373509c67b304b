#include "core/objects/KaAttribute.h"

KaAttribute::KaAttribute(const std::wstring& name) : KaListnode(name) {}

KaAttribute::KaAttribute(const KaAttribute& other) : KaListnode(other) {}

KaAttribute::~KaAttribute() = default;

KaAttribute& KaAttribute::operator=(const KaAttribute& other)
{
    KaListnode::operator=(other);
    return *this;
}

int KaAttribute::OnAdd()
{
    return 1;
}

int KaAttribute::OnSubtract()
{
    return 1;
}

int KaAttribute::OnPreMove()
{
    return 1;
}

int KaAttribute::OnMove(KaObject* newParent)
{
    m_parent = newParent;
    return 1;
}

void KaAttribute::DbgPrintf() {}
