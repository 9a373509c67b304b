#include "SerialPort.h"
#include "SerialTermios.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace kaplat {
namespace {

bool StartsWithNoCase(const std::string& text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

void SetModemLine(int fd, int line, bool on)
{
    // A pseudo-terminal has no modem lines; that is no error here.
    ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line);
}

} // namespace

SerialPort::~SerialPort()
{
    Close();
}

std::string SerialPort::DevicePath(const std::string& name)
{
    std::string_view rest = name;
    if (StartsWithNoCase(name, "\\\\.\\com"))
        rest.remove_prefix(7);
    else if (StartsWithNoCase(name, "com"))
        rest.remove_prefix(3);
    else
        return name;
    unsigned number = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (ec != std::errc() || end != rest.data() + rest.size() || number == 0)
        return name;
    return "/dev/ttyS" + std::to_string(number - 1);
}

int SerialPort::Open(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    CloseLocked();

    const int fd = open(DevicePath(name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    termios2 t{};
    if (!isatty(fd))
        error = ENOTTY;
    else if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        error = errno == EWOULDBLOCK ? EBUSY : errno;
    else if (ioctl(fd, TCGETS2, &t) != 0)
        error = errno;
    if (error == 0) {
        SerialTermios::MakeRaw(t);
        if (ioctl(fd, TCSETS2, &t) != 0)
            error = errno;
    }
    if (error != 0) {
        close(fd);
        return error;
    }
    // Also keeps out openers that take no lock, unless they run as root.
    ioctl(fd, TIOCEXCL);

    m_fd = fd;
    ++m_generation;
    m_hungUp = false;
    m_hangUpRead = false;
    m_errors = 0;
    m_lastWrite = {};
    serial_icounter_struct counts{};
    m_haveCounts = ioctl(fd, TIOCGICOUNT, &counts) == 0;
    m_counts = {counts.frame, counts.overrun, counts.parity, counts.brk, counts.buf_overrun};
    m_dcb = Dcb{};
    m_dcb.Set(DcbFlag::Binary, 1);
    m_dcb.Set(DcbFlag::DtrControl, Dcb::DtrEnable);
    m_dcb.Set(DcbFlag::RtsControl, Dcb::RtsEnable);
    SerialTermios::FromTermios(t, m_dcb);
    return 0;
}

void SerialPort::Close()
{
    std::lock_guard lock(m_mutex);
    CloseLocked();
}

void SerialPort::CloseLocked()
{
    if (m_fd < 0)
        return;
    m_unsent.clear();
    m_done = nullptr;
    if (m_lastWrite.status == PortStatus::Pending)
        m_lastWrite.status = PortStatus::NotOpen;
    ioctl(m_fd, TIOCNXCL);
    // A thread still inside poll holds the file until it wakes; the lock must not wait for that.
    flock(m_fd, LOCK_UN);
    close(m_fd);
    m_fd = -1;
    ++m_generation;
    m_hungUp = false;
    m_hangUpRead = false;
}

bool SerialPort::IsOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_fd >= 0;
}

bool SerialPort::IsHungUp() const
{
    std::lock_guard lock(m_mutex);
    return m_hungUp;
}

int SerialPort::Configure(const Dcb& dcb)
{
    std::lock_guard lock(m_mutex);
    termios2 t{}; // a closed port fails with EBADF here
    if (ioctl(m_fd, TCGETS2, &t) != 0)
        return errno;
    if (const int error = SerialTermios::ToTermios(dcb, t))
        return error;
    if (ioctl(m_fd, TCSETS2, &t) != 0)
        return errno;
    SetModemLine(m_fd, TIOCM_DTR, dcb.Get(DcbFlag::DtrControl) != Dcb::DtrDisable);
    SetModemLine(m_fd, TIOCM_RTS, dcb.Get(DcbFlag::RtsControl) != Dcb::RtsDisable);
    m_dcb = dcb;
    m_dcb.DCBlength = Dcb::Size;
    return 0;
}

int SerialPort::GetConfig(Dcb& dcb) const
{
    std::lock_guard lock(m_mutex);
    termios2 t{}; // a closed port fails with EBADF here
    if (ioctl(m_fd, TCGETS2, &t) != 0)
        return errno;
    dcb = m_dcb;
    SerialTermios::FromTermios(t, dcb);
    return 0;
}

PortResult SerialPort::Read(void* buffer, std::size_t size)
{
    std::lock_guard lock(m_mutex);
    if (m_fd < 0)
        return {PortStatus::NotOpen};
    if (size == 0)
        return {};
    ssize_t n;
    do
        n = read(m_fd, buffer, size);
    while (n < 0 && errno == EINTR);
    if (n > 0)
        return {PortStatus::Ok, static_cast<std::size_t>(n)};
    if (n < 0 && errno == EAGAIN && !m_hungUp)
        return {PortStatus::NoData};
    if (n == 0 || errno == EAGAIN || errno == EIO) {
        HangUpLocked();
        m_hangUpRead = true;
        return {PortStatus::HungUp};
    }
    const int error = errno;
    m_errors |= ErrorIo;
    return {PortStatus::Failed, 0, error};
}

PortResult SerialPort::Write(const void* data, std::size_t size, Event& done)
{
    std::lock_guard lock(m_mutex);
    if (m_fd < 0)
        return {PortStatus::NotOpen};
    if (m_hungUp)
        return {PortStatus::HungUp};
    if (m_lastWrite.status == PortStatus::Pending)
        return {PortStatus::Busy};
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_unsent.assign(bytes, bytes + size);
    m_sent = 0;
    m_done = nullptr;
    m_lastWrite = {PortStatus::Pending};
    ContinueWriteLocked();
    // Only a write that goes on in the background signals its end; the caller sees the rest at once.
    if (m_lastWrite.status == PortStatus::Pending)
        m_done = &done;
    else if (m_lastWrite.status == PortStatus::Ok)
        done.Set();
    return m_lastWrite;
}

void SerialPort::ContinueWriteLocked()
{
    while (m_sent < m_unsent.size()) {
        const ssize_t n = write(m_fd, m_unsent.data() + m_sent, m_unsent.size() - m_sent);
        if (n > 0) {
            m_sent += static_cast<std::size_t>(n);
            m_lastWrite.bytes = m_sent;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            return;
        } else if (n < 0 && errno == EIO) {
            HangUpLocked();
            return;
        } else {
            m_errors |= ErrorIo;
            FinishWriteLocked(PortStatus::Failed, n < 0 ? errno : EIO);
            return;
        }
    }
    FinishWriteLocked(PortStatus::Ok, 0);
}

void SerialPort::FinishWriteLocked(PortStatus status, int error)
{
    m_lastWrite.status = status;
    m_lastWrite.error = error;
    m_unsent.clear();
    if (m_done)
        m_done->Set();
    m_done = nullptr;
}

PortResult SerialPort::LastWrite() const
{
    std::lock_guard lock(m_mutex);
    return m_lastWrite;
}

void SerialPort::HangUpLocked()
{
    if (!m_hungUp)
        m_errors |= ErrorIo;
    m_hungUp = true;
    if (m_lastWrite.status == PortStatus::Pending)
        FinishWriteLocked(PortStatus::HungUp, EIO);
}

uint32_t SerialPort::ClearErrors()
{
    std::lock_guard lock(m_mutex);
    const uint32_t errors = m_errors | LineErrorsLocked();
    m_errors = 0;
    return errors;
}

uint32_t SerialPort::LineErrorsLocked()
{
    serial_icounter_struct now{};
    if (m_fd < 0 || !m_haveCounts || ioctl(m_fd, TIOCGICOUNT, &now) != 0)
        return 0;
    const LineCounts counts{now.frame, now.overrun, now.parity, now.brk, now.buf_overrun};
    uint32_t errors = 0;
    if (counts.brk != m_counts.brk)
        errors |= ErrorBreak;
    if (counts.frame != m_counts.frame)
        errors |= ErrorFrame;
    if (counts.overrun != m_counts.overrun)
        errors |= ErrorOverrun;
    if (counts.bufOverrun != m_counts.bufOverrun)
        errors |= ErrorRxOver;
    if (counts.parity != m_counts.parity)
        errors |= ErrorRxParity;
    m_counts = counts;
    return errors;
}

int SerialPort::Purge(uint32_t flags)
{
    std::lock_guard lock(m_mutex);
    if (m_fd < 0)
        return EBADF;
    if ((flags & PurgeTxAbort) && m_lastWrite.status == PortStatus::Pending) {
        m_unsent.clear();
        m_done = nullptr;
        m_lastWrite.status = PortStatus::Failed;
        m_lastWrite.error = ECANCELED;
    }
    const bool tx = flags & PurgeTxClear;
    const bool rx = flags & PurgeRxClear;
    if ((tx || rx) && ioctl(m_fd, TCFLSH, tx && rx ? TCIOFLUSH : tx ? TCOFLUSH : TCIFLUSH) != 0)
        return errno;
    return 0;
}

int SerialPort::ClearBreak()
{
    std::lock_guard lock(m_mutex);
    if (m_fd < 0)
        return EBADF;
    return ioctl(m_fd, TIOCCBRK) == 0 ? 0 : errno;
}

PollRequest SerialPort::Watch()
{
    std::lock_guard lock(m_mutex);
    // A hang-up keeps the port signalled until a read has reported it, and then no longer.
    if (m_fd < 0 || m_hangUpRead)
        return {-1, 0, m_generation};
    const short events = m_lastWrite.status == PortStatus::Pending ? POLLIN | POLLOUT : POLLIN;
    return {m_fd, events, m_generation};
}

bool SerialPort::Ready(const PollRequest& request, short revents)
{
    std::lock_guard lock(m_mutex);
    if (request.token != m_generation || m_fd < 0 || m_hangUpRead)
        return false;
    if (m_hungUp)
        return true;
    if (revents & (POLLHUP | POLLERR | POLLNVAL)) {
        HangUpLocked();
        return true;
    }
    if ((revents & POLLOUT) && m_lastWrite.status == PortStatus::Pending)
        ContinueWriteLocked();
    return (revents & POLLIN) != 0;
}

bool SerialPort::Acquire()
{
    return true;
}

} // namespace kaplat
