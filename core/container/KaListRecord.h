#pragma once
// Binary record of a notifying list: the number of nodes (64-bit), then the record of each node.

#include "core/container/CZipWrapper.h"
#include "core/objects/TKaListHeader.h"

#include <algorithm>
#include <cstdint>
#include <memory>

// Appends the nodes of the record, each a default node filled by its ReadV9, with one change event; reads
// no more nodes than the bytes left can hold at minRecordSize each. False when the record held fewer nodes
// than it announced or one of them could not be read.
template <class T>
bool KaReadListV9(CZipWrapper* zip, TKaListHeader<T>& list, unsigned int minRecordSize)
{
    std::int64_t count = 0;
    if (!zip || !zip->ReadValue(count))
        return false;
    const std::int64_t room = zip->ReadBytesLeft() / minRecordSize;
    const std::int64_t readable = std::clamp<std::int64_t>(count, 0, room);
    bool whole = readable == count;
    list.SetNotify(false);
    for (std::int64_t i = 0; i < readable; ++i) {
        auto node = std::make_unique<T>();
        if (!node->ReadV9(zip)) {
            whole = false;
            break;
        }
        list.Add(node.release());
    }
    list.SetNotify(true);
    list.NotifyChanged(nullptr, nullptr);
    return whole;
}

template <class T>
bool KaWriteListV9(CZipWrapper* zip, const TKaListHeader<T>& list)
{
    if (!zip || !zip->WriteValue(std::int64_t{list.Count()}))
        return false;
    for (const T* node = list.First(); node; node = static_cast<const T*>(node->NextConst())) {
        if (!node->WriteV9(zip))
            return false;
    }
    return true;
}
