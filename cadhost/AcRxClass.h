/*
 * Gives each database class one descriptor that points to that of its base, so that kinship can be
 * tested at run time by following the chain. The declaring macro adds the static desc() and the
 * virtual isA(), and its cast() returns null for a null object or one of another kind. The two
 * macros have to be used as a pair with the same class name.
 */
#pragma once
// Run-time class of a database object: its name and its base, for isKindOf and cast.

#include "cadhost/AcadTypes.h"
#include "cadhost/CadhostExport.h"

class CADHOST_API AcRxClass {
public:
    // Both pointers are kept as given, not copied, so the name and the parent must outlive this
    // object; a string literal and a static parent do.
    AcRxClass(const ACHAR* name, const AcRxClass* parent) : m_name(name), m_parent(parent) {}

    const ACHAR* name() const { return m_name; }
    const AcRxClass* myParent() const { return m_parent; }
    bool isDerivedFrom(const AcRxClass* other) const;

private:
    const ACHAR* m_name;
    const AcRxClass* m_parent;
};

// Declares desc(), isA() and cast() of a database class; ACRX_DEFINE_MEMBERS defines them.
#define ACRX_DECLARE_MEMBERS(CLASS)                                                                           \
    static AcRxClass* desc();                                                                                 \
    AcRxClass* isA() const override;                                                                          \
    static CLASS* cast(AcDbObject* object)                                                                    \
    {                                                                                                         \
        return object && object->isKindOf(desc()) ? static_cast<CLASS*>(object) : nullptr;                   \
    }                                                                                                         \
    static const CLASS* cast(const AcDbObject* object)                                                        \
    {                                                                                                         \
        return object && object->isKindOf(desc()) ? static_cast<const CLASS*>(object) : nullptr;             \
    }

// The descriptor is a local static, built at the first desc() call. Its initializer calls the
// parent's desc(), so bases are ready first whatever the order of the source files. The class name
// becomes a wide literal, as AcDbLine gives L"AcDbLine".
#define ACRX_DEFINE_MEMBERS(CLASS, PARENT)                                                                    \
    AcRxClass* CLASS::desc()                                                                                  \
    {                                                                                                         \
        static AcRxClass rxClass(L## #CLASS, PARENT::desc());                                                 \
        return &rxClass;                                                                                      \
    }                                                                                                         \
    AcRxClass* CLASS::isA() const { return desc(); }
