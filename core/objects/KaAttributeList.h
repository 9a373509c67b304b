#pragma once
// List of the attributes of one owner: keeps their parents current and calls their hooks.

#include "core/KasoExport.h"
#include "core/objects/KaAttribute.h"
#include "core/objects/TKaListHeader.h"

class KASO_API KaAttributeList : public TKaListHeader<KaAttribute> {
    using Base = TKaListHeader<KaAttribute>;

public:
    using Base::Add;
    using Base::Subtract;

    KaAttributeList();
    // Heap copies of the source's attributes, without parents and without OnAdd; no observers.
    KaAttributeList(const KaAttributeList& other);
    KaAttributeList& operator=(const KaAttributeList& other) = default;
    // Every attribute gets OnSubtract, loses its parent and is deleted.
    ~KaAttributeList() override;

    // Sets the parent, appends (add event), then calls OnAdd. attribute must not be null.
    KaAttribute* Add(KaAttribute* attribute, KaObject* parent);
    // Plain append: no parent, no hook.
    KaAttribute* Add2(KaAttribute* attribute);

    // Every removal comes here: OnSubtract and the parent cleared, then unlinked with a removal event.
    KaAttribute* Subtract(KaAttribute* attribute) override;

    // Hands every attribute, in order, to the end of target and to newParent (OnPreMove, then OnMove)
    // without OnSubtract.
    void MoveAttributes(KaAttributeList* target, KaObject* newParent);

    void DbgPrintfAttributes();
};
