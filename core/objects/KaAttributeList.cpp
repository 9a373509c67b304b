#include "core/objects/KaAttributeList.h"

KaAttributeList::KaAttributeList() = default;

KaAttributeList::KaAttributeList(const KaAttributeList& other) : Base(other) {}

KaAttributeList::~KaAttributeList()
{
    Destroy();
}

KaAttribute* KaAttributeList::Add(KaAttribute* attribute, KaObject* parent)
{
    attribute->m_parent = parent;
    Base::Add(attribute);
    attribute->OnAdd();
    return attribute;
}

KaAttribute* KaAttributeList::Add2(KaAttribute* attribute)
{
    return Base::Add(attribute);
}

KaAttribute* KaAttributeList::Subtract(KaAttribute* attribute)
{
    if (attribute) {
        attribute->OnSubtract();
        attribute->m_parent = nullptr;
    }
    return Base::Subtract(attribute);
}

void KaAttributeList::MoveAttributes(KaAttributeList* target, KaObject* newParent)
{
    // Moving onto this list itself would never end.
    if (!target || target == this)
        return;
    for (;;) {
        KaAttribute* attribute = Base::Subtract(First());
        if (!attribute)
            break;
        attribute->OnPreMove();
        target->Add2(attribute);
        attribute->OnMove(newParent);
    }
}

void KaAttributeList::DbgPrintfAttributes()
{
    for (KaAttribute* attribute = First(); attribute; attribute = After(attribute))
        attribute->DbgPrintf();
}
