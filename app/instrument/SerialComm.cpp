#include "app/instrument/SerialComm.h"

#include "platform/DebugOutput.h"

#include <memory>

namespace {

using kaplat::PortStatus;
using kaplat::SerialPort;

enum class ErrorAction { None, ClearBreak, Purge };

struct ErrorRule {
    std::uint32_t bit;
    ErrorAction action;
    SerialComm::LineError counter;
};

constexpr ErrorRule ErrorRules[] = {
    {SerialPort::ErrorBreak, ErrorAction::ClearBreak, SerialComm::LineError::Break},
    {SerialPort::ErrorFrame, ErrorAction::Purge, SerialComm::LineError::Frame},
    {SerialPort::ErrorDeviceNotSelected, ErrorAction::None, SerialComm::LineError::DeviceNotSelected},
    {SerialPort::ErrorIo, ErrorAction::Purge, SerialComm::LineError::Io},
    {SerialPort::ErrorMode, ErrorAction::None, SerialComm::LineError::Mode},
    {SerialPort::ErrorOutOfPaper, ErrorAction::None, SerialComm::LineError::OutOfPaper},
    {SerialPort::ErrorOverrun, ErrorAction::Purge, SerialComm::LineError::Overrun},
    {SerialPort::ErrorRxOver, ErrorAction::Purge, SerialComm::LineError::RxOver},
    {SerialPort::ErrorRxParity, ErrorAction::Purge, SerialComm::LineError::Parity},
    {SerialPort::ErrorTxFull, ErrorAction::None, SerialComm::LineError::TxFull},
};

} // namespace

SerialComm::SerialComm(std::int32_t bufferSize)
    : m_bufferSize(bufferSize)
    , m_readBuffer(static_cast<std::size_t>(bufferSize > 0 ? bufferSize : 1))
    , m_readSignal(Port())
{
    Circularbuffer::Init(bufferSize);
    m_writeEventIndex = AddEvent(Link(this, &SerialComm::OnWriteComplete), false, false);
    m_readEventIndex = AddWaitObject(&m_readSignal, Link(this, &SerialComm::OnReadComplete));
}

SerialComm::~SerialComm()
{
    ClearWriteQueue();
    CloseAllEvents();
}

bool SerialComm::OpenComm(const std::wstring& name)
{
    if (IsOpen())
        CloseComm();
    if (!OpenPort(name))
        return false;
    Circularbuffer::Reset();
    ClearWriteQueue();
    m_readSignal.Disarm();
    for (auto& count : m_lineErrors)
        count = 0;
    ReadCommState();
    ClearOutputFlowControl();
    SetNoHandshake();
    return true;
}

std::int32_t SerialComm::CloseComm()
{
    if (IsOpen())
        ResetComm();
    ClosePort();
    m_readSignal.Disarm();
    return 1;
}

bool SerialComm::ReOpenComm()
{
    CloseComm();
    const std::wstring name = GetPortName();
    return OpenComm(name);
}

std::int32_t SerialComm::WriteComm(const char* text)
{
    if (!text)
        return 0;
    auto copy = std::make_unique<std::string>(text);
    std::lock_guard lock(m_writeLock);
    m_writeQueue.Push(std::move(copy));
    DoWriteComm();
    return 0;
}

std::int32_t SerialComm::WriteCommChar(char c)
{
    if (c == 0)
        return 0;
    const char text[2] = {c, 0};
    return WriteComm(text);
}

void SerialComm::DoWriteComm()
{
    std::lock_guard lock(m_writeLock);
    if (m_writeInFlight || m_writeQueue.GetCount() == 0)
        return;
    kaplat::Event* done = GetEvent(m_writeEventIndex);
    if (!IsOpen() || !done) {
        ResetComm();
        return;
    }
    m_writeInFlight = true;
    const std::string& text = *m_writeQueue.Front();
    const kaplat::PortResult result = Port().Write(text.data(), text.size(), *done);
    if (result.status == PortStatus::Pending) {
        // The rest goes out while the wait includes the port, which it must look at again.
        Wake();
    } else if (result.status != PortStatus::Ok) {
        // Completes at once, so the text is dropped and the queue moves on.
        m_writeFailed = true;
        done->Set();
    }
}

std::int32_t SerialComm::OnWriteComplete(void*)
{
    bool failed = false;
    bool more = false;
    {
        std::lock_guard lock(m_writeLock);
        // A signal left over from a write that was dropped, or one that came before the write ended.
        if (!m_writeInFlight)
            return 0;
        const kaplat::PortResult last = Port().LastWrite();
        if (!m_writeFailed && last.status == PortStatus::Pending)
            return 0;
        failed = m_writeFailed || last.status != PortStatus::Ok;
        m_writeInFlight = false;
        m_writeFailed = false;
        m_writeQueue.Pop();
        more = m_writeQueue.GetCount() > 0;
        if (more)
            DoWriteComm();
    }
    if (failed)
        CheckCommErrors();
    return more ? 0 : OnWriteQueueEmpty();
}

void SerialComm::ClearWriteQueue()
{
    std::lock_guard lock(m_writeLock);
    if (m_writeInFlight)
        Port().Purge(SerialPort::PurgeTxAbort);
    m_writeInFlight = false;
    m_writeFailed = false;
    m_writeQueue.Clear();
    if (kaplat::Event* done = GetEvent(m_writeEventIndex))
        done->Reset();
}

bool SerialComm::IsWritePending() const
{
    std::lock_guard lock(m_writeLock);
    return m_writeInFlight;
}

std::int32_t SerialComm::DoReadComm()
{
    if (m_readSignal.IsArmed())
        return 1;
    m_readSignal.Arm();
    if (!IsOpen())
        return 1;
    // A hang-up found while no read was armed is not signalled again.
    if (Port().IsHungUp())
        CheckCommErrors();
    Wake();
    return 1;
}

std::int32_t SerialComm::OnReadComplete(void*)
{
    if (!m_readSignal.Disarm())
        return 0;
    std::int32_t result = 0;
    std::size_t total = 0;
    kaplat::PortResult read;
    do {
        read = Port().Read(m_readBuffer.data(), m_readBuffer.size());
        if (read.status != PortStatus::Ok)
            break;
        // Byte by byte, so that each line the hooks see ends at its terminator.
        for (std::size_t i = 0; i < read.bytes; ++i)
            result |= ReceiveByte(m_readBuffer[i]);
        total += read.bytes;
    } while (total < m_readBuffer.size());
    // The port is being closed: nothing to check, no new read.
    if (read.status == PortStatus::NotOpen)
        return result;
    CheckCommErrors();
    if (read.status == PortStatus::HungUp)
        result |= OnLineLost();
    if (IsOpen())
        m_readSignal.Arm();
    return result;
}

std::int32_t SerialComm::ReceiveByte(unsigned char byte)
{
    std::int32_t result = 0;
    const std::int32_t terminators = GetTerminatorCount();
    // A received 0 counts as nothing received.
    if (byte != 0)
        PutChar(byte);
    if (GetTerminatorCount() > terminators)
        result = OnLineReceived();
    return result | OnAfterRead();
}

std::int32_t SerialComm::ReadComm(char* buffer, std::int32_t size, char terminator)
{
    return GetCBuffString(buffer, size, terminator);
}

bool SerialComm::ApplyCommState()
{
    return Port().Configure(GetDCB()) == 0;
}

bool SerialComm::ReadCommState()
{
    kaplat::Dcb dcb;
    if (Port().GetConfig(dcb) != 0)
        return false;
    SetDCB(dcb);
    return true;
}

void SerialComm::ResetComm()
{
    Port().Purge(SerialPort::PurgeTxClear | SerialPort::PurgeRxClear);
    Port().Purge(SerialPort::PurgeTxAbort | SerialPort::PurgeRxAbort);
    Circularbuffer::Reset();
    ClearWriteQueue();
}

void SerialComm::CheckCommErrors()
{
    if (!IsOpen())
        return;
    if (const std::uint32_t mask = Port().ClearErrors())
        HandleCommErrors(mask);
}

void SerialComm::HandleCommErrors(std::uint32_t mask)
{
    if ((mask & SerialPort::ErrorIo) && Port().IsHungUp())
        kaplat::DebugOutput::Write("Serial link: the other side hung up\n");
    for (const ErrorRule& rule : ErrorRules) {
        if (!(mask & rule.bit))
            continue;
        if (rule.action == ErrorAction::ClearBreak)
            Port().ClearBreak();
        else if (rule.action == ErrorAction::Purge)
            Port().Purge(SerialPort::PurgeTxClear | SerialPort::PurgeRxClear);
        ++m_lineErrors[static_cast<std::size_t>(rule.counter)];
    }
}

std::int32_t SerialComm::GetLineErrorCount(LineError error) const
{
    return m_lineErrors[static_cast<std::size_t>(error)];
}

std::int32_t SerialComm::OnAfterRead()
{
    return 0;
}

std::int32_t SerialComm::OnLineReceived()
{
    return 0;
}

std::int32_t SerialComm::OnWriteQueueEmpty()
{
    return 0;
}

std::int32_t SerialComm::OnLineLost()
{
    return 0;
}
