#pragma once
// Index of one list by node id: each id maps to the first node of the list that has it.

#include "core/objects/TKaBaseListHeader.h"

#include <map>

template <class T>
class KaSortHelper {
public:
    using Map = std::map<unsigned int, T*>;

    // Empty until built.
    KaSortHelper() = default;
    explicit KaSortHelper(const TKaBaseListHeader<T>* list) { Build(list); }

    // Indexes list, walking it from the first node; false, and an empty index, without a list.
    bool Build(const TKaBaseListHeader<T>* list)
    {
        m_list = list;
        m_map.clear();
        m_count = 0;
        if (!list)
            return false;
        for (T* node = list->First(); node; node = static_cast<T*>(static_cast<KaBaseListnode*>(node)->Next())) {
            m_map.try_emplace(node->GetId(), node);
            ++m_count;
        }
        return true;
    }

    // The first node with id, or null.
    T* Find(unsigned int id) const
    {
        const auto it = m_map.find(id);
        return it == m_map.end() ? nullptr : it->second;
    }

    // The indexed list, null until built.
    const TKaBaseListHeader<T>* GetList() const { return m_list; }
    // Nodes of the list when it was indexed, repeated ids included.
    int GetCount() const { return m_count; }
    // The indexed nodes by ascending id.
    const Map& GetMap() const { return m_map; }

private:
    const TKaBaseListHeader<T>* m_list = nullptr;
    Map m_map;
    int m_count = 0;
};
