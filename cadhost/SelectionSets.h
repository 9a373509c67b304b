#pragma once
// The selection sets handed out by acedSSGet until acedSSFree.

#include "cadhost/AcDbObjectId.h"
#include "cadhost/CadhostExport.h"

#include <cstdint>
#include <map>
#include <vector>

namespace cadhost {

class CADHOST_API SelectionSets {
public:
    // The set's name, above 0.
    std::int64_t Create(std::vector<AcDbObjectId> ids);
    const std::vector<AcDbObjectId>* Find(std::int64_t name) const;
    bool Free(std::int64_t name);
    std::size_t Count() const { return m_sets.size(); }

private:
    std::map<std::int64_t, std::vector<AcDbObjectId>> m_sets;
    std::int64_t m_next = 1;
};

} // namespace cadhost
