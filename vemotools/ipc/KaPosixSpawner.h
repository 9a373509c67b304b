#pragma once
// Starts programs with posix_spawn in a session of their own, with the default signal handling and no blocked
// signals, and collects the ones that have ended, so that none is left behind as a zombie.

#include "vemotools/VemoToolsExport.h"
#include "vemotools/ipc/KaProgramSpawner.h"

#include <sys/types.h>

#include <vector>

class VEMOTOOLS_API KaPosixSpawner final : public KaProgramSpawner {
public:
    KaPosixSpawner() = default;
    // Collects the programs that have ended; those still running are left running.
    ~KaPosixSpawner() override;
    KaPosixSpawner(const KaPosixSpawner&) = delete;
    KaPosixSpawner& operator=(const KaPosixSpawner&) = delete;

    bool Spawn(const std::string& program, const std::vector<std::string>& arguments) override;

private:
    void CollectEnded();

    std::vector<pid_t> m_started;
};
