#pragma once
// A pseudo-terminal for tests: the code under test opens the slave path as its serial port, the test (or a
// simulated instrument) drives the master side.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include <termios.h>

namespace testsupport {

class PtyPair {
public:
    PtyPair(); // opens the pair; Ok() tells whether it worked
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool Ok() const { return m_master >= 0 && m_slave >= 0; }
    const std::string& SlavePath() const { return m_slavePath; }

    // Writes every byte to the master side; false on time-out, error or after CloseMaster.
    bool Write(std::string_view bytes, std::chrono::milliseconds timeout);
    // Reads from the master side until count bytes have arrived or the time-out passed; returns what arrived.
    std::string Read(std::size_t count, std::chrono::milliseconds timeout);
    // Waits at most timeout for bytes on the master side and returns those that have arrived.
    std::string ReadSome(std::chrono::milliseconds timeout);

    // The line settings the code under test put in force on the slave side; false when they cannot be read.
    bool GetLineSettings(termios& settings) const;

    // The other side hangs up.
    void CloseMaster();

private:
    int m_master = -1;
    int m_slave = -1; // held open, so the master side outlives the closing of the port under test
    std::string m_slavePath;
};

} // namespace testsupport
