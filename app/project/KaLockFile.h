#pragma once
// A lock on a file of its own, held while the object lives: the sign by which one running program tells
// others that it holds something (a project file, the place of the one main program of a user). Another
// process that tries to take the same lock meanwhile gets Held. A lock file left by a program that ended is
// free and taken over; a taken lock file is removed when the object goes. The holder may write a line into
// it (who holds it), which others read with Holder.
//
// The lock is flock's, on the open file: it goes with the process, also when it is killed. One thread uses
// an object; the static functions may be called from any thread.

#include <string>

class KaLockFile {
public:
    enum class Status {
        Taken,  // this object holds the lock
        Held,   // another open file holds it (another program, or another object of this one)
        Failed, // the lock file cannot be made or locked (a folder without write permission, no locks)
    };

    // Tries to take the lock at path, making the file when it is missing.
    explicit KaLockFile(const std::string& path);
    // Removes the lock file when it was taken, then lets the lock go.
    ~KaLockFile();
    KaLockFile(const KaLockFile&) = delete;
    KaLockFile& operator=(const KaLockFile&) = delete;

    Status GetStatus() const { return m_status; }
    const std::string& Path() const { return m_path; }
    // Writes the line that tells who holds the lock; false when not taken or not written.
    bool SetHolder(const std::string& line);

    // Another open file holds the lock at path now (a missing or free lock file: false).
    static bool IsHeld(const std::string& path);
    // The line the holder wrote, empty when there is none.
    static std::string Holder(const std::string& path);

private:
    Status Take();

    std::string m_path;
    int m_fd = -1;
    Status m_status = Status::Failed;
};
