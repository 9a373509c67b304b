#pragma once
// A program spawner for tests: records the programs it was asked to start and starts none.

#include "vemotools/ipc/KaProgramSpawner.h"

#include <string>
#include <vector>

namespace ipctest {

class RecordingSpawner : public KaProgramSpawner {
public:
    explicit RecordingSpawner(std::vector<std::string>& started) : m_started(started) {}
    bool Spawn(const std::string& program, const std::vector<std::string>&) override
    {
        m_started.push_back(program);
        return true;
    }

private:
    std::vector<std::string>& m_started;
};

} // namespace ipctest
