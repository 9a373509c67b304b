#pragma once
// The host's editor: keeps the editor reactors (borrowed; remove one before deleting it).

#include "cadhost/AcEditorReactor.h"
#include "cadhost/CadhostExport.h"

#include <vector>

class CADHOST_API AcEditor {
public:
    void addReactor(AcEditorReactor* reactor);
    void removeReactor(AcEditorReactor* reactor);
    const std::vector<AcEditorReactor*>& reactors() const { return m_reactors; }

private:
    std::vector<AcEditorReactor*> m_reactors;
};

// The editor of the running session (null without one).
CADHOST_API AcEditor* acedEditorObject();
#define acedEditor (acedEditorObject())
