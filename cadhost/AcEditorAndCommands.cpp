// The editor's reactor list and the command stack.
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcEditor.h"
#include "cadhost/NameFold.h"

#include <algorithm>

void AcEditor::addReactor(AcEditorReactor* reactor)
{
    // Null and a reactor already listed are ignored, so a reactor stands in the list at most once.
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void AcEditor::removeReactor(AcEditorReactor* reactor)
{
    // An unlisted pointer changes nothing. The reactor itself is not deleted, and erasing
    // invalidates iterators of a loop running over reactors().
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

Acad::ErrorStatus AcEdCommandStack::addCommand(const ACHAR* group, const ACHAR* globalName, const ACHAR* localName,
                                               Adesk::Int32 flags, AcRxFunctionPtr function, AcEdUIContext*, int,
                                               void*)
{
    if (!group || !*group || !globalName || !*globalName || !function)
        return Acad::eInvalidInput;
    // Only the pair of group and global name must be unique: after LINE in group A, "line" in A is
    // refused but LINE in group B is accepted. Local names are not compared.
    for (const Command& c : m_commands)
        if (cadhost::SameName(c.group, group) && cadhost::SameName(c.globalName, globalName))
            return Acad::eDuplicateKey;
    Command command;
    command.group = group;
    command.globalName = globalName;
    // With this fallback, lookupLocalCmd finds a command without a local name by its global one.
    command.localName = localName && *localName ? localName : globalName;
    command.flags = flags;
    command.function = function;
    m_commands.push_back(std::move(command));
    return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeCmd(const ACHAR* group, const ACHAR* globalName)
{
    // The null tests sit inside the predicate, so a null argument matches nothing and ends as
    // eKeyNotFound.
    auto it = std::find_if(m_commands.begin(), m_commands.end(), [&](const Command& c) {
        return group && globalName && cadhost::SameName(c.group, group) && cadhost::SameName(c.globalName, globalName);
    });
    if (it == m_commands.end())
        return Acad::eKeyNotFound;
    // One erase is enough, since addCommand keeps the pair unique. Later commands move down, so
    // pointers from earlier look-ups no longer hold.
    m_commands.erase(it);
    return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const ACHAR* group)
{
    // The old size shows whether anything went: from 5 commands to 2 is eOk, an unchanged 5 is
    // eKeyNotFound.
    const std::size_t before = m_commands.size();
    m_commands.erase(std::remove_if(m_commands.begin(), m_commands.end(),
                                    [&](const Command& c) { return group && cadhost::SameName(c.group, group); }),
                     m_commands.end());
    return m_commands.size() < before ? Acad::eOk : Acad::eKeyNotFound;
}

const AcEdCommandStack::Command* AcEdCommandStack::lookupGlobalCmd(const ACHAR* name) const
{
    // When several groups share a global name, the one registered first wins. The result points
    // into m_commands, so use it before commands are added or removed.
    for (const Command& c : m_commands)
        if (name && cadhost::SameName(c.globalName, name))
            return &c;
    return nullptr;
}

const AcEdCommandStack::Command* AcEdCommandStack::lookupLocalCmd(const ACHAR* name) const
{
    // The same order and pointer lifetime apply as in lookupGlobalCmd.
    for (const Command& c : m_commands)
        if (name && cadhost::SameName(c.localName, name))
            return &c;
    return nullptr;
}
