#pragma once
// A file written beside its target under a unique temporary name and renamed over the target once it is
// whole on the disk, so that the target is the old file or the whole new one, also after a crash or a
// power loss. Every program of the system saves its files through this class.
//
// The new file gets the target's permission bits (a new target: the mode given, less the umask), its data
// is synced before the rename and the folder after it. A failing step removes the new file, leaves the
// target as it was and is told by Error. While a file is written its temporary name is locked; a save of a
// target first removes the unlocked temporary files that interrupted saves of that target left behind.
// A target that is a symbolic link is written where the link points. One thread uses an object at a time.

#include "NamedFileLock.h"
#include "PlatformExport.h"

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

namespace kaplat {

class PLATFORM_API AsideFile {
public:
    // The steps of a save, in order; Write may come many times.
    enum class Step { Create, Write, Sync, Close, Rename, SyncFolder };
    // Called before each step with the target (tests stop a save there).
    using StepObserver = std::function<void(Step step, const std::string& target)>;
    static StepObserver SetStepObserver(StepObserver observer);

    // Creates the temporary file; IsOpen tells whether that worked, Error why not.
    explicit AsideFile(const std::string& target, mode_t newFileMode = 0666);
    // Removes the temporary file unless it was committed.
    ~AsideFile();
    AsideFile(const AsideFile&) = delete;
    AsideFile& operator=(const AsideFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // The file that is replaced (a link resolved).
    const std::string& Target() const { return m_target; }
    // False once any write failed.
    bool Write(const void* data, std::size_t size);
    // Syncs the data to the disk and closes the file, still under its temporary name; false, and the file
    // removed, when anything failed. Lets several files be whole before any of them replaces its target.
    bool Finish();
    // Finishes the file unless that was done, renames it over the target and syncs the folder. False when
    // a step failed: before the rename the target is as it was; a failed folder sync leaves the new file
    // in place (Replaced), its lasting not confirmed.
    bool Commit();
    // True once the new file has replaced the target, whatever came after.
    bool Replaced() const { return m_replaced; }
    // The first step that failed and the system's reason, in English words for logs; empty while none did.
    // A program tells the user FailedStep and ErrorNumber in its own words.
    const std::string& Error() const { return m_error; }
    // The first step that failed (a file that could not take over the target's permissions: Create); valid
    // while Error is not empty.
    Step FailedStep() const { return m_failedStep; }
    // The system's error number of that step (errno); 0 while none failed.
    int ErrorNumber() const { return m_errorNumber; }

private:
    bool Fail(Step step, const std::string& what, int error);
    void Discard();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    // Holds the lock on the temporary name until the file is committed or removed.
    NamedFileLock m_lock;
    bool m_failed = false;
    // Closed and whole, waiting for the rename.
    bool m_finished = false;
    bool m_replaced = false;
    std::string m_error;
    Step m_failedStep = Step::Create;
    int m_errorNumber = 0;
};

} // namespace kaplat
