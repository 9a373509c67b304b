#pragma once
// Receives the editor's notices around every command: commandWillStart before it runs, then exactly one of
// commandEnded (it returned normally), commandCancelled (its last input request was answered with Escape, or
// the input ran out) and commandFailed (an exception left it). The name is the command's global name in
// upper case.

#include "cadhost/AcadTypes.h"

class AcEditorReactor {
public:
    virtual ~AcEditorReactor() = default;
    virtual void commandWillStart(const ACHAR* /*commandName*/) {}
    virtual void commandEnded(const ACHAR* /*commandName*/) {}
    virtual void commandCancelled(const ACHAR* /*commandName*/) {}
    virtual void commandFailed(const ACHAR* /*commandName*/) {}
};
