#pragma once
// The registered-commands service ("ACAD_REGISTERED_COMMANDS"): commands by group, global name and local
// name. Names compare without case; a second command of the same global name in one group is refused.

#include "cadhost/AcadErrorStatus.h"
#include "cadhost/AcadTypes.h"
#include "cadhost/CadhostExport.h"

#include <string>
#include <vector>

class AcEdUIContext;

class CADHOST_API AcEdCommandStack {
public:
    struct Command {
        std::wstring group;
        std::wstring globalName;
        std::wstring localName;
        Adesk::Int32 flags = 0;
        AcRxFunctionPtr function = nullptr;
    };

    // An empty local name is replaced by the global one.
    Acad::ErrorStatus addCommand(const ACHAR* group, const ACHAR* globalName, const ACHAR* localName,
                                 Adesk::Int32 flags, AcRxFunctionPtr function, AcEdUIContext* context = nullptr,
                                 int functionCode = -1, void* resourceHandle = nullptr);
    Acad::ErrorStatus removeCmd(const ACHAR* group, const ACHAR* globalName);
    Acad::ErrorStatus removeGroup(const ACHAR* group);
    // The command of that global name, or null.
    const Command* lookupGlobalCmd(const ACHAR* name) const;
    // The command of that local name, or null.
    const Command* lookupLocalCmd(const ACHAR* name) const;
    const std::vector<Command>& commands() const { return m_commands; }

private:
    std::vector<Command> m_commands;
};

// The command stack of the running session (null without one).
CADHOST_API AcEdCommandStack* acedRegCmdsObject();
#define acedRegCmds (acedRegCmdsObject())
