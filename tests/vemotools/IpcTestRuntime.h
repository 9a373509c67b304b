#pragma once
// A fresh XDG_RUNTIME_DIR for one test, so that the endpoints' standard socket lies in a folder of the test's
// own, and the endpoints of the test and of the programs it starts meet there.

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTempFolder.h"
#include "vemotools/ipc/KaIpcSocketPath.h"

#include <string>

namespace ipctest {

class IpcRuntime {
public:
    IpcRuntime() : m_environment("XDG_RUNTIME_DIR", m_folder.Path().c_str()) {}

    const std::string& Folder() const { return m_folder.Path(); }
    std::string SocketPath() const { return KaIpcSocketPath::Default(); }

private:
    ScopedTempFolder m_folder;
    ScopedEnvironment m_environment;
};

} // namespace ipctest
