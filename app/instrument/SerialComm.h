#pragma once
// The serial link: received bytes go into the ring, which counts the record terminator; texts to send wait in
// a queue and go out one at a time. The thread that runs the wait loop handles every completion.

#include "app/instrument/CDataQueue.h"
#include "app/instrument/CEvents.h"
#include "app/instrument/Circularbuffer.h"
#include "app/instrument/SerialCommPort.h"
#include "app/instrument/SerialConfig.h"
#include "app/instrument/SerialReadSignal.h"
#include "core/objects/LinkHdl.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class SerialComm : public SerialCommPort, public SerialConfig, public CEvents, public Circularbuffer, public LinkHdl {
public:
    // The line error counters, in the order the errors are handled.
    enum class LineError { Break, Frame, DeviceNotSelected, Io, Mode, OutOfPaper, Overrun, RxOver, Parity, TxFull };

    // bufferSize: capacity of the ring and of one read.
    explicit SerialComm(std::int32_t bufferSize);
    ~SerialComm() override;

    // Opens the port (closing one that is open), empties ring and queue and takes the port's line settings
    // into the configuration, without output flow control and handshake. Reading starts with DoReadComm.
    bool OpenComm(const std::wstring& name);
    // Drops what is queued and unread, then closes the port. Returns 1.
    std::int32_t CloseComm();
    bool ReOpenComm();

    // Queues a copy of the text and starts sending it when nothing else is on its way; a null text does
    // nothing. While the port is closed every queued text is dropped. Returns 0.
    std::int32_t WriteComm(const char* text);
    // The character 0 does nothing.
    std::int32_t WriteCommChar(char c);
    // Starts writing the oldest queued text unless one is on its way.
    void DoWriteComm();
    // Arms reading. Returns 1.
    std::int32_t DoReadComm();
    std::int32_t ReadComm(char* buffer, std::int32_t size, char terminator);

    // Puts the configuration into force; false when the port is closed or cannot take it.
    bool ApplyCommState();
    // Reads the port's line settings into the configuration.
    bool ReadCommState();
    // Discards the port's buffers, the ring and every queued text; an armed read stays armed.
    void ResetComm();
    // Takes the port's line errors and counts them, clearing a break and purging the buffers where due.
    void CheckCommErrors();
    // Drops every queued text, the one on its way included.
    void ClearWriteQueue();

    // Handlers of the write event and of the read signal, run by the waiting thread.
    std::int32_t OnWriteComplete(void*);
    std::int32_t OnReadComplete(void*);

    // Hooks for a derived class, run by the waiting thread; a non-zero result ends the wait loop.
    // After every received byte.
    virtual std::int32_t OnAfterRead();
    // After a received byte that was the terminator.
    virtual std::int32_t OnLineReceived();
    // After the last queued text was sent.
    virtual std::int32_t OnWriteQueueEmpty();
    // Once, when a read finds that the other side hung up; the port stays open until its owner closes it.
    virtual std::int32_t OnLineLost();

    std::int32_t GetBufferSize() const { return m_bufferSize; }
    std::uint32_t GetWaitTimeout() const { return m_waitTimeout; }
    std::int32_t GetWriteEventIndex() const { return m_writeEventIndex; }
    std::int32_t GetReadEventIndex() const { return m_readEventIndex; }
    bool IsReadPending() const { return m_readSignal.IsArmed(); }
    bool IsWritePending() const;
    std::int32_t GetLineErrorCount(LineError error) const;

protected:
    // Counts and handles the errors of a ClearCommError-style mask.
    void HandleCommErrors(std::uint32_t mask);

private:
    std::int32_t ReceiveByte(unsigned char byte);

    std::int32_t m_bufferSize;
    std::uint32_t m_waitTimeout = 500;
    std::vector<unsigned char> m_readBuffer;
    SerialReadSignal m_readSignal;
    std::int32_t m_writeEventIndex = -1;
    std::int32_t m_readEventIndex = -1;

    // Guards the queue and the state of the text on its way; taken again by the calls it makes.
    mutable std::recursive_mutex m_writeLock;
    CDataQueue<std::string> m_writeQueue; // copies of the texts, oldest first
    bool m_writeInFlight = false;
    bool m_writeFailed = false; // the text on its way could not be started

    std::array<std::atomic<std::int32_t>, 10> m_lineErrors{};
};
