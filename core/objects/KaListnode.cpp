#include "core/objects/KaListnode.h"

KaListnode::KaListnode(unsigned int id) : KaObject(id) {}

KaListnode::KaListnode(const std::wstring& name) : KaObject(name) {}

KaListnode::KaListnode(unsigned int id, const std::wstring& name) : KaObject(id, name) {}

int KaListnode::Compare(const KaListnode* other) const
{
    return KaObject::Compare(other->GetId());
}
