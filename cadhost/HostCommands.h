#pragma once
// The host's own commands, for preparing and inspecting drawings:
//   LINE (points until Enter), POINT, LAYER (New/Set/On/Off/Freeze/Thaw/Lock/Unlock, then a name),
//   UCS (World, or Normal: a world origin and a normal), REDRAW (removes temporary vectors), LIST, SAVE and
//   OPEN (a DXF path), RIBBON (Show, Click id, Select id index, Text id text), FORM (a form's name, then
//   "property=value" or action answers until Enter, or until an action typed into the command line), ARX (?: the
//   loaded modules, Load: a module file, Unload: a module by name), QUIT.
// Points are typed in the current UCS.

#include "cadhost/CadhostExport.h"

#include <functional>
#include <string>

namespace cadhost {

class Session;

class CADHOST_API HostCommands {
public:
    using Body = std::function<void(Session&)>;

    // The host command of that name (case does not count), empty when there is none.
    static Body Find(const std::wstring& name);
    // False when name is not a host command.
    static bool Run(Session& session, const std::wstring& name);
};

} // namespace cadhost
