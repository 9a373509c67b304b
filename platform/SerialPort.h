#pragma once
// A serial port opened for this process alone: raw line settings, non-blocking reads, writes that finish in
// the background of a wait and signal an event, line errors and hang-up of the other side.

#include "Dcb.h"
#include "Event.h"
#include "PlatformExport.h"
#include "Waitable.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace kaplat {

enum class PortStatus {
    Ok,
    Pending, // a write goes on while a wait includes the port
    NoData,  // nothing to read now
    HungUp,  // the other side is gone; reopen the port
    NotOpen,
    Busy,    // another write is not finished
    Failed,  // error holds the errno value
};

struct PortResult {
    PortStatus status = PortStatus::Ok;
    std::size_t bytes = 0;
    int error = 0;
};

// As a Waitable the port is signalled while bytes are there to read, and once when the other side hangs up.
// One thread waits on it; any thread may call the rest.
class PLATFORM_API SerialPort final : public Waitable {
public:
    // Line error bits returned by ClearErrors.
    static constexpr uint32_t ErrorRxOver = 0x0001;
    static constexpr uint32_t ErrorOverrun = 0x0002;
    static constexpr uint32_t ErrorRxParity = 0x0004;
    static constexpr uint32_t ErrorFrame = 0x0008;
    static constexpr uint32_t ErrorBreak = 0x0010;
    static constexpr uint32_t ErrorTxFull = 0x0100;
    static constexpr uint32_t ErrorIo = 0x0400;
    static constexpr uint32_t ErrorDeviceNotSelected = 0x0800;
    static constexpr uint32_t ErrorOutOfPaper = 0x1000;
    static constexpr uint32_t ErrorMode = 0x8000;

    // Purge flags.
    static constexpr uint32_t PurgeTxAbort = 0x0001;
    static constexpr uint32_t PurgeRxAbort = 0x0002;
    static constexpr uint32_t PurgeTxClear = 0x0004;
    static constexpr uint32_t PurgeRxClear = 0x0008;

    SerialPort() = default;
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // "\\.\COMn" and "COMn" (any case, n from 1) name /dev/ttyS(n-1); any other name is a device path.
    static std::string DevicePath(const std::string& name);

    // Closes a port that is open, then opens the named one in raw mode, keeping its speed and framing.
    // Returns 0 or an errno value (EBUSY when another opener holds it, ENOTTY for a file that is no terminal).
    int Open(const std::string& name);
    // Drops an unfinished write without setting its event.
    void Close();
    bool IsOpen() const;
    bool IsHungUp() const;

    // 0 or an errno value; EINVAL for settings the line cannot take (see SerialTermios).
    int Configure(const Dcb& dcb);
    // The line settings in force; fields without a termios equivalent are those last configured.
    int GetConfig(Dcb& dcb) const;

    // Takes at most size bytes of what has arrived. After a hang-up what is left can still be read; then HungUp.
    PortResult Read(void* buffer, std::size_t size);

    // Sends the bytes. When all are accepted at once the result is Ok and done is set. A Pending write goes on
    // while a wait includes the port and sets done when it ends, also when it fails (LastWrite tells); done
    // must live until then. Any other result sets nothing.
    PortResult Write(const void* data, std::size_t size, Event& done);
    // The latest write: Pending, Ok, HungUp or Failed, with the bytes accepted so far.
    PortResult LastWrite() const;

    // The line errors since the last call (ErrorIo for I/O failures and hang-up), and clears them.
    uint32_t ClearErrors();
    // TxAbort drops an unfinished write without setting its event; the Clear flags discard the kernel buffers.
    int Purge(uint32_t flags);
    int ClearBreak();

    PollRequest Watch() override;
    bool Ready(const PollRequest& request, short revents) override;
    bool Acquire() override;

private:
    void CloseLocked();
    void ContinueWriteLocked();
    void FinishWriteLocked(PortStatus status, int error);
    void HangUpLocked();
    uint32_t LineErrorsLocked();

    struct LineCounts {
        int frame = 0, overrun = 0, parity = 0, brk = 0, bufOverrun = 0;
    };

    mutable std::mutex m_mutex;
    int m_fd = -1;
    uint64_t m_generation = 0; // changes with every open and close
    bool m_hungUp = false;
    bool m_hangUpRead = false; // a read has returned HungUp since
    uint32_t m_errors = 0;
    bool m_haveCounts = false;
    LineCounts m_counts;
    Dcb m_dcb;

    std::vector<unsigned char> m_unsent;
    std::size_t m_sent = 0;
    Event* m_done = nullptr;
    PortResult m_lastWrite;
};

} // namespace kaplat
