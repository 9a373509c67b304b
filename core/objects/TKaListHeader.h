#pragma once
// Intrusive owning list that tells its observers about every change.

#include "core/objects/KaNameEquals.h"
#include "core/objects/KaObject.h"
#include "core/objects/KaNotifyEvent.h"
#include "core/objects/KaSortHelper.h"
#include "core/objects/KaStandardNotifier.h"
#include "core/objects/TKaBaseListHeader.h"

#include <algorithm>
#include <string>
#include <vector>

template <class T>
class TKaListHeader : public TKaBaseListHeader<T>, public KaStandardNotifier {
    using Base = TKaBaseListHeader<T>;

public:
    // The list operations, not the notifier's observer array.
    using Base::Add;
    using Base::CopyTo;
    using Base::Count;
    using Base::Find;
    using Base::First;
    using Base::Insert;
    using Base::IsEmpty;
    using Base::Last;
    using Base::MoveTo;
    using Base::operator=;
    using Base::Sort;
    using Base::Subtract;
    using Base::Swap;

    TKaListHeader() = default;
    // Heap copies of the source's nodes; no observers.
    TKaListHeader(const TKaListHeader& other) : Base(other), KaStandardNotifier() {}
    // Replaces the nodes as the list assignment does; the observers stay.
    TKaListHeader& operator=(const TKaListHeader& source)
    {
        Base::operator=(source);
        return *this;
    }
    // Deletes the nodes (one change event), then sends the destroyed event and detaches the observers.
    ~TKaListHeader() override
    {
        Base::Destroy();
        NotifyDestroyed();
        RemoveAllObservers();
    }

    void NotifyChanged(T* item, KaObserver* sender) override
    {
        if (this->IsNotifyEnabled())
            Send(KaNotifyEvent::Changed, item, sender);
    }

    // Appends a heap copy of value and returns the copy.
    virtual T* Add(const T& value) { return Add(new T(value)); }

    // Hands node to target and returns the node that followed it here.
    virtual T* Move(T* node, TKaListHeader& target)
    {
        T* next = Base::After(node);
        Subtract(node);
        target.Add(node);
        return next;
    }

    // Puts node in the place of the node with its id, which is deleted, or appends it.
    virtual T* Replace(const T& value) { return Replace(new T(value)); }
    virtual T* Replace(T* node)
    {
        T* old = Find(node->GetId());
        if (!old)
            return Add(node);
        this->SetNotify(false);
        Insert(old, node);
        delete Subtract(old);
        this->SetNotify(true);
        this->NotifySubtract(nullptr);
        this->NotifyAdd(node);
        return node;
    }
    // As Replace, without suspending notifications; a new id is inserted in sort order.
    virtual T* SortedReplace(const T& value) { return SortedReplace(new T(value)); }
    virtual T* SortedReplace(T* node)
    {
        T* old = Find(node->GetId());
        if (!old)
            return this->SortedInsert(node);
        Insert(old, node);
        delete Subtract(old);
        return node;
    }

    // Name (ignoring case) or id; a miss sends a removal event with a null item and returns null.
    virtual T* Subtract(const std::wstring& name) { return Subtract(Find(name, false)); }
    virtual T* Subtract(unsigned int id) { return Subtract(Find(id)); }

    // exact compares the characters and lengths exactly; otherwise letters compare ignoring case.
    virtual T* Find(const std::wstring& name, bool exact) const
    {
        for (T* node = First(); node; node = Base::After(node)) {
            if (KaNameEquals(node->GetName(), name, exact))
                return node;
        }
        return nullptr;
    }
    virtual T* Find(unsigned int id) const
    {
        for (T* node = First(); node; node = Base::After(node)) {
            if (node->GetId() == id)
                return node;
        }
        return nullptr;
    }

    // wish 0: the greatest id plus 1 (1 for an empty list); otherwise the smallest unused id >= wish.
    virtual unsigned int GetFreeId(unsigned int wish) const
    {
        std::vector<unsigned int> ids;
        for (T* node = First(); node; node = Base::After(node))
            ids.push_back(node->GetId());
        if (wish == 0)
            return ids.empty() ? 1 : *std::max_element(ids.begin(), ids.end()) + 1;
        std::sort(ids.begin(), ids.end());
        auto it = std::lower_bound(ids.begin(), ids.end(), wish);
        for (; it != ids.end() && *it <= wish; ++it) {
            if (*it == wish)
                ++wish;
        }
        return wish;
    }

    // Gives the nodes from `from` (null: the first) to the end the ids start, start + step, ...; returns
    // their number. Sends nothing.
    virtual int Renumber(unsigned int start, T* from, unsigned int step)
    {
        int count = 0;
        for (T* node = from ? from : First(); node; node = Base::After(node), ++count, start += step)
            node->SetId(start);
        return count;
    }

    virtual void Dump()
    {
        for (T* node = First(); node; node = Base::After(node))
            static_cast<KaObject*>(node)->Dump();
    }

    // Orders the nodes by ascending id; of nodes sharing an id the first stays and the others are deleted.
    // One change event.
    bool SortById()
    {
        const KaSortHelper<T> index(this);
        this->SetNotify(false);
        while (T* node = this->SubtractFirst()) {
            if (index.Find(node->GetId()) != node)
                delete node;
        }
        for (const auto& entry : index.GetMap())
            Add(entry.second);
        this->SetNotify(true);
        NotifyChanged(nullptr, nullptr);
        return true;
    }

protected:
    void NotifyAdd(T* node) override
    {
        if (this->IsNotifyEnabled())
            Send(KaNotifyEvent::Added, node, nullptr);
    }
    void NotifyMultiAdd() override
    {
        if (this->IsNotifyEnabled())
            Send(KaNotifyEvent::Changed, nullptr, nullptr);
    }
    void NotifySubtract(T* node) override
    {
        if (this->IsNotifyEnabled())
            Send(KaNotifyEvent::Removed, node, nullptr);
    }
    void NotifySort() override
    {
        if (this->IsNotifyEnabled())
            Send(KaNotifyEvent::Changed, nullptr, nullptr);
    }
    void NotifyDestroyed() override { Send(KaNotifyEvent::Destroyed, nullptr, nullptr); }

private:
    void Send(std::int32_t type, T* item, KaObserver* sender)
    {
        KaNotifyEvent event;
        event.type = type;
        event.notifier = this;
        event.item = item;
        NotifyObservers(&event, sender);
    }
};
