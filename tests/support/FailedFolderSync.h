#pragma once
// While the object lives, the folder sync that follows the rename of a file written aside fails when the
// file's target ends with a given name: at that moment the process may open no further file (EMFILE), so the
// folder cannot be opened to be synced. Works for root as for any user. Not for tests that run threads.

#include "platform/AsideFile.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <utility>

class FailedFolderSync {
public:
    explicit FailedFolderSync(std::string name) : m_name(std::move(name))
    {
        getrlimit(RLIMIT_NOFILE, &m_limit);
        m_previous = kaplat::AsideFile::SetStepObserver([this](kaplat::AsideFile::Step step, const std::string& target) {
            Restore();
            if (step == kaplat::AsideFile::Step::SyncFolder && target.ends_with(m_name))
                Refuse();
        });
    }
    ~FailedFolderSync()
    {
        Restore();
        kaplat::AsideFile::SetStepObserver(m_previous);
    }
    FailedFolderSync(const FailedFolderSync&) = delete;
    FailedFolderSync& operator=(const FailedFolderSync&) = delete;

    // How many folder syncs were refused.
    int Refused() const { return m_refused; }

private:
    // No descriptor beyond those open now.
    void Refuse()
    {
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowestFree < 0)
            return;
        ::close(lowestFree);
        const rlimit none = {static_cast<rlim_t>(lowestFree), m_limit.rlim_max};
        if (setrlimit(RLIMIT_NOFILE, &none) == 0) {
            m_limited = true;
            ++m_refused;
        }
    }
    void Restore()
    {
        if (m_limited)
            setrlimit(RLIMIT_NOFILE, &m_limit);
        m_limited = false;
    }

    std::string m_name;
    rlimit m_limit = {};
    bool m_limited = false;
    int m_refused = 0;
    kaplat::AsideFile::StepObserver m_previous;
};
