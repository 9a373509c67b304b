#pragma once
// A position in a list of object ids, stepping over erased objects when asked to; the list may grow while
// the cursor walks it.

#include "cadhost/AcDbObjectId.h"
#include "cadhost/CadhostExport.h"

#include <cstddef>
#include <vector>

namespace cadhost {

class CADHOST_API ObjectIdCursor {
public:
    // The list is borrowed and must outlive the cursor.
    ObjectIdCursor(const std::vector<AcDbObjectId>* ids, bool skipErased) : m_ids(ids), m_skipErased(skipErased) {}

    void Start(bool atBeginning);
    bool Done() const;
    void Step(bool forward);
    // The null id when done.
    AcDbObjectId Current() const;

private:
    void Skip(bool forward);

    const std::vector<AcDbObjectId>* m_ids;
    bool m_skipErased;
    std::ptrdiff_t m_index = 0;
};

} // namespace cadhost
