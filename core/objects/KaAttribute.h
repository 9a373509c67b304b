#pragma once
// Named node that belongs to a parent object and is told when an attribute list adds, removes or moves it.

#include "core/KasoExport.h"
#include "core/objects/KaListnode.h"

#include <string>

class KaAttributeList;

class KASO_API KaAttribute : public KaListnode {
public:
    explicit KaAttribute(const std::wstring& name);
    // The copy has the source's id and name and no parent.
    KaAttribute(const KaAttribute& other);
    ~KaAttribute() override;

    // Assigns id and name; parent and links stay.
    virtual KaAttribute& operator=(const KaAttribute& other);

    // Hooks called by the attribute list; their results are not used.
    virtual int OnAdd();
    virtual int OnSubtract();
    virtual int OnPreMove();
    // Makes newParent the parent.
    virtual int OnMove(KaObject* newParent);
    virtual void DbgPrintf();

    KaObject* GetParent() const { return m_parent; }

protected:
    KaObject* m_parent = nullptr;

private:
    friend class KaAttributeList;
};
