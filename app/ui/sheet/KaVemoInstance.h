#pragma once
// One main program per user: the first start holds a lock in the user's private folder (the IPC endpoint's
// folder) and listens beside it for later starts; a later start finds the lock held, asks the running
// program to come to the front and ends. A program that ended or was killed holds nothing any more.
// User-interface thread only.

#include "app/project/KaLockFile.h"
#include "vemotools/ipc/KaUniqueFd.h"

#include <memory>
#include <string>

class KaVemoInstance {
public:
    enum class Status {
        First,          // this is the one program; it listens for later starts
        AlreadyRunning, // another program of this user runs
        Unknown,        // the folder takes no lock: this program runs, unable to tell
    };

    // Claims the place of the one program in folder (made private when missing).
    explicit KaVemoInstance(const std::string& folder);
    ~KaVemoInstance();
    KaVemoInstance(const KaVemoInstance&) = delete;
    KaVemoInstance& operator=(const KaVemoInstance&) = delete;

    Status GetStatus() const { return m_status; }
    // Readable while a later start asks this one to come to the front; -1 unless First.
    int Descriptor() const { return m_listener.Get(); }
    // Takes the requests of later starts; true when there was at least one.
    bool TakeRequests();

    // Asks the program that runs to come to the front; false when it could not be reached.
    static bool AskToComeForward(const std::string& folder);

private:
    static std::string RequestPath(const std::string& folder);
    void Listen(const std::string& folder);

    std::unique_ptr<KaLockFile> m_lock;
    KaUniqueFd m_listener;
    std::string m_socketPath;
    Status m_status = Status::Unknown;
};
