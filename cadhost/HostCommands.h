#pragma once
// The host's own commands, for preparing and inspecting drawings:
//   LINE (points until Enter), POINT, LAYER (New/Set/On/Off/Freeze/Thaw/Lock/Unlock, then a name),
//   UCS (World, or Normal: a world origin and a normal), REDRAW (removes temporary vectors), LIST, SAVE and
//   OPEN (a DXF path), RIBBON (Show, Click id, Select id index, Text id text), FORM (a form's name, then
//   "property=value" or action answers until Enter), QUIT.
// Points are typed in the current UCS.

#include "cadhost/CadhostExport.h"

#include <string>

namespace cadhost {

class Session;

class CADHOST_API HostCommands {
public:
    // False when name is not a host command.
    static bool Run(Session& session, const std::wstring& name);
};

} // namespace cadhost
