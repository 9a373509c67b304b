#pragma once
// The link part of an intrusive list node: its neighbours in the list that holds it.

#include "core/KasoExport.h"

template <class T>
class TKaBaseListHeader;

class KASO_API KaBaseListnode {
public:
    KaBaseListnode() = default;
    // A copy is not linked; assignment keeps the node's own links.
    KaBaseListnode(const KaBaseListnode&) {}
    KaBaseListnode& operator=(const KaBaseListnode&) { return *this; }
    virtual ~KaBaseListnode() = default;

    // Always 1.
    virtual int Compare(const KaBaseListnode* other) const;

    KaBaseListnode* Next() { return m_next; }
    KaBaseListnode* Previous() { return m_prev; }
    const KaBaseListnode* NextConst() const { return m_next; }
    const KaBaseListnode* PreviousConst() const { return m_prev; }

private:
    template <class T>
    friend class TKaBaseListHeader;

    KaBaseListnode* m_prev = nullptr;
    KaBaseListnode* m_next = nullptr;
};
