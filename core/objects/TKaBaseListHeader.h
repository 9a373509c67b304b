#pragma once
// Intrusive doubly linked list that owns its nodes; its notification hooks do nothing.

#include "core/objects/KaBaseListnode.h"

#include <cstdint>

class KaObserver;

// T derives from KaListnode and has a virtual destructor and a copy constructor. Nodes are ordered by
// T::Compare: a positive x->Compare(node) means that node belongs before x.
template <class T>
class TKaBaseListHeader {
public:
    TKaBaseListHeader() = default;
    // Heap copies of the source's nodes.
    TKaBaseListHeader(const TKaBaseListHeader& other) { other.CopyTo(this); }
    virtual ~TKaBaseListHeader()
    {
        while (T* node = m_first) {
            m_first = After(node);
            delete node;
        }
    }

    // Tells the observers that item (null: the whole list) changed; sender is not called back.
    virtual void NotifyChanged(T* /*item*/, KaObserver* /*sender*/) {}

    // Calls nest: notifications are enabled again when every SetNotify(false) has its SetNotify(true).
    virtual void SetNotify(bool on)
    {
        if (!on)
            ++m_suspended;
        else if (m_suspended > 0)
            --m_suspended;
    }
    // Enables notifications at once without sending anything.
    virtual void ForceNotify() { m_suspended = 0; }
    int IsNotifyEnabled() const { return m_suspended == 0 ? 1 : 0; }

    // Replaces the nodes by heap copies of the source's; one change event.
    virtual TKaBaseListHeader& operator=(const TKaBaseListHeader& source)
    {
        if (&source == this)
            return *this;
        SetNotify(false);
        Destroy();
        source.CopyTo(this);
        SetNotify(true);
        NotifyMultiAdd();
        return *this;
    }
    // Appends heap copies of the source's nodes.
    virtual TKaBaseListHeader& operator+=(const TKaBaseListHeader& source)
    {
        source.CopyTo(this);
        return *this;
    }

    virtual T* First() const { return m_first; }
    virtual T* Last() const { return m_last; }
    // Null for an index outside 0 ... Count() - 1.
    virtual T* Get(int index) const
    {
        if (index < 0)
            return nullptr;
        T* node = m_first;
        while (node && index-- > 0)
            node = After(node);
        return node;
    }

    // Insertion takes the node over; it must not be in any list.
    virtual T* Add(T* node)
    {
        if (!node)
            return nullptr;
        SetLinks(node, m_last, nullptr);
        if (m_last)
            Links(m_last).m_next = node;
        else
            m_first = node;
        m_last = node;
        NotifyAdd(node);
        return node;
    }
    // before must be a node of this list (any, when the list is empty); node must not be null.
    virtual T* Insert(T* before, T* node)
    {
        if (!m_first)
            return Add(node);
        T* previous = Before(before);
        SetLinks(node, previous, before);
        Links(before).m_prev = node;
        if (before == m_first)
            m_first = node;
        else
            Links(previous).m_next = node;
        NotifyAdd(node);
        return node;
    }
    // Before the first node that node belongs before; after the nodes that compare equal to it.
    virtual T* SortedInsert(T* node)
    {
        if (!node)
            return nullptr;
        for (T* x = m_first; x; x = After(x)) {
            if (CompareNodes(x, node) > 0)
                return Insert(x, node);
        }
        return Add(node);
    }
    virtual T* InsertFirst(T* node) { return Insert(First(), node); }

    // Removal unlinks the node and hands it to the caller; a null node still sends a removal event.
    virtual T* Subtract(int index) { return Subtract(Get(index)); }
    // node must be null or a node of this list.
    virtual T* Subtract(T* node)
    {
        if (node) {
            T* previous = Before(node);
            T* next = After(node);
            if (node == m_first)
                m_first = next;
            else if (previous)
                Links(previous).m_next = next;
            if (node == m_last)
                m_last = previous;
            else if (next)
                Links(next).m_prev = previous;
            SetLinks(node, nullptr, nullptr);
        }
        NotifySubtract(node);
        return node;
    }
    virtual T* SubtractFirst() { return Subtract(First()); }
    virtual T* SubtractLast() { return Subtract(Last()); }

    // Stable insertion sort by T::Compare; every node leaves through Subtract(T*). One change event.
    virtual int Sort()
    {
        SetNotify(false);
        TKaBaseListHeader sorted;
        int count = 0;
        for (; First(); ++count)
            sorted.SortedInsert(Subtract(First()));
        sorted.MoveTo(this);
        SetNotify(true);
        NotifySort();
        return count;
    }

    // Appends every node to target; one change event on each list.
    virtual void MoveTo(TKaBaseListHeader* target)
    {
        if (!target || target == this || !m_first)
            return;
        if (target->m_last) {
            Links(target->m_last).m_next = m_first;
            Links(m_first).m_prev = target->m_last;
        } else {
            target->m_first = m_first;
        }
        target->m_last = m_last;
        m_first = m_last = nullptr;
        target->NotifyMultiAdd();
        NotifyChanged(nullptr, nullptr);
    }
    // Exchanges the nodes of the two lists.
    virtual void Swap(TKaBaseListHeader* other)
    {
        if (!other || other == this)
            return;
        TKaBaseListHeader parked;
        MoveTo(&parked);
        other->MoveTo(this);
        parked.MoveTo(other);
    }
    // Appends heap copies of this list's nodes to target; returns their number.
    virtual int CopyTo(TKaBaseListHeader* target) const
    {
        if (!target || !m_first)
            return 0;
        // Counted first, so that copying a list onto itself ends.
        const int count = Count();
        target->SetNotify(false);
        T* node = m_first;
        for (int i = 0; i < count; ++i, node = After(node))
            target->Add(new T(*node));
        target->SetNotify(true);
        target->NotifyMultiAdd();
        return count;
    }

    // Deletes every node; one change event.
    virtual void Destroy()
    {
        SetNotify(false);
        while (First())
            delete Subtract(First());
        SetNotify(true);
        NotifyChanged(nullptr, nullptr);
    }
    // Unlinks every node without deleting it; one change event.
    virtual void SubtractAll()
    {
        SetNotify(false);
        while (First())
            Subtract(First());
        SetNotify(true);
        NotifyChanged(nullptr, nullptr);
    }

    virtual int Count() const
    {
        int count = 0;
        for (T* node = m_first; node; node = After(node))
            ++count;
        return count;
    }
    virtual bool CountMoreThan(int n) const
    {
        int count = 0;
        for (T* node = m_first; node; node = After(node)) {
            if (++count > n)
                return true;
        }
        return count > n;
    }
    virtual bool Exist(T* node) const { return Index(node) >= 0; }
    // -1 when node is not in the list.
    virtual int Index(T* node) const
    {
        int index = 0;
        for (T* x = m_first; x; x = After(x), ++index) {
            if (x == node)
                return index;
        }
        return -1;
    }
    virtual bool IsEmpty() const { return m_first == nullptr; }
    // The first node that compares equal to value, or null.
    virtual T* Find(const T& value) const
    {
        for (T* x = m_first; x; x = After(x)) {
            if (CompareNodes(x, const_cast<T*>(&value)) == 0)
                return x;
        }
        return nullptr;
    }

    virtual T* Push(T* node) { return Add(node); }
    virtual T* Pop() { return Subtract(Last()); }

    bool IsPtrInList(void* p) const
    {
        for (T* x = m_first; x; x = After(x)) {
            if (static_cast<void*>(x) == p)
                return true;
        }
        return false;
    }
    T* Cast(const void* p) const { return static_cast<T*>(const_cast<void*>(p)); }
    void AssertInvalid() const {}
    void AssertPointNotInList(T*) const {}

protected:
    virtual void NotifyAdd(T* /*node*/) {}
    virtual void NotifyMultiAdd() {}
    virtual void NotifySubtract(T* /*node*/) {}
    virtual void NotifySort() {}
    virtual void NotifyDestroyed() {}

    // The neighbours of a node of this list.
    static T* After(const T* node) { return ToNode(Links(node).m_next); }
    static T* Before(const T* node) { return ToNode(Links(node).m_prev); }

private:
    static KaBaseListnode& Links(T* node) { return *node; }
    static const KaBaseListnode& Links(const T* node) { return *node; }
    static T* ToNode(KaBaseListnode* links) { return static_cast<T*>(links); }
    static void SetLinks(T* node, T* previous, T* next)
    {
        Links(node).m_prev = previous;
        Links(node).m_next = next;
    }
    static int CompareNodes(T* x, T* node) { return x->Compare(node); }

    T* m_first = nullptr;
    T* m_last = nullptr;
    std::int32_t m_suspended = 0;
};
