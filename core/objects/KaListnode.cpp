#include "core/objects/KaListnode.h"

KaListnode::KaListnode() = default;

KaListnode::KaListnode(unsigned int id) : KaObject(id) {}

KaListnode::KaListnode(const std::wstring& name) : KaObject(name) {}

KaListnode::KaListnode(unsigned int id, const std::wstring& name) : KaObject(id, name) {}

KaListnode::KaListnode(const KaListnode& other) = default;

KaListnode& KaListnode::operator=(const KaListnode& other)
{
    KaObject::operator=(other);
    return *this;
}

KaListnode::~KaListnode() = default;

int KaListnode::Compare(const KaListnode* other) const
{
    return KaObject::Compare(other->GetId());
}
