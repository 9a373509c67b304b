#pragma once
// Numbered, named node of an intrusive list whose member functions Links may call.

#include "core/KasoExport.h"
#include "core/objects/KaBaseListnode.h"
#include "core/objects/KaObject.h"
#include "core/objects/LinkHdl.h"

#include <string>

class KASO_API KaListnode : public KaBaseListnode, public KaObject, public LinkHdl {
public:
    KaListnode() = default;
    explicit KaListnode(unsigned int id);
    explicit KaListnode(const std::wstring& name);
    KaListnode(unsigned int id, const std::wstring& name);
    KaListnode(const KaListnode& other) = default;
    // Assigns id and name; the links stay.
    KaListnode& operator=(const KaListnode& other)
    {
        KaObject::operator=(other);
        return *this;
    }
    ~KaListnode() override = default;

    // Negative when this id is the greater one (ids compare unsigned).
    using KaBaseListnode::Compare;
    using KaObject::Compare;
    virtual int Compare(const KaListnode* other) const;

    KaListnode* Next() { return static_cast<KaListnode*>(KaBaseListnode::Next()); }
    KaListnode* Previous() { return static_cast<KaListnode*>(KaBaseListnode::Previous()); }
};
