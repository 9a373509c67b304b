#pragma once
// The command "KavemoTest1": lists every entity of model space with its object id, handle, class and whether
// it can be opened for write. Changes nothing.
void KavDumpModelSpaceHandles();
