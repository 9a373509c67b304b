#pragma once
// Switches the resource handle of this deliverable for one block, so that the texts looked up inside it come
// from the language module; the destructor puts back the handle that was current before. Scopes nest.

#include "langres/KaStringTable.h"

class CTemporaryResourceOverride {
public:
    // Switches to the language resource handle; nothing is switched while no language module is loaded.
    CTemporaryResourceOverride();
    // Switches to the given handle; nothing is switched for null.
    explicit CTemporaryResourceOverride(KaResourceHandle handle);
    virtual ~CTemporaryResourceOverride();
    CTemporaryResourceOverride(const CTemporaryResourceOverride&) = delete;
    CTemporaryResourceOverride& operator=(const CTemporaryResourceOverride&) = delete;

private:
    KaResourceHandle m_previous;
};
