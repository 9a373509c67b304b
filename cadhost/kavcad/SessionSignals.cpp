/*
 * Turns process signals into session calls outside the handler. The handler only writes the
 * signal's number to a pipe; the session's watch list then runs HandlePending, which interrupts or
 * stops the session and keeps the first signal that ended it in m_ending.
 */
#include "cadhost/kavcad/SessionSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace session_signals {
namespace {

// The signals taken; Ctrl-C first.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The pipe's writing end for the handler; -1 while none is installed.
volatile sig_atomic_t g_signalPipe = -1;

void OnSignal(int number)
{
    // The write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (g_signalPipe >= 0) {
        // A full pipe holds enough signals already.
        [[maybe_unused]] const ssize_t written = ::write(g_signalPipe, &byte, 1);
    }
    errno = saved;
}

bool Handle(int number, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(number, &action, nullptr) == 0;
}

void HandleAll(void (*handler)(int))
{
    for (int number : kSignals)
        Handle(number, handler);
}

} // namespace
} // namespace session_signals

SessionSignals::SessionSignals(cadhost::Session& session) : m_session(session)
{
    using namespace session_signals;
    // Non-blocking, so that the handler cannot hang on a full pipe and Drain stops at an empty
    // one.
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("kavcad: no pipe for signals");
        return;
    }
    g_signalPipe = m_pipe[1];
    for (int number : kSignals) {
        if (!Handle(number, OnSignal)) {
            std::perror("kavcad: signals not taken");
            HandleAll(SIG_DFL);
            return;
        }
    }
    m_watch = session.Watches().Add(m_pipe[0], [this] { HandlePending(); });
}

SessionSignals::~SessionSignals()
{
    // Default handling comes back before the pipe closes, so that no later signal writes to a
    // closed or reused descriptor.
    session_signals::HandleAll(SIG_DFL);
    session_signals::g_signalPipe = -1;
    if (m_watch)
        m_session.Watches().Remove(m_watch);
    for (int fd : m_pipe) {
        if (fd >= 0)
            ::close(fd);
    }
}

template <class Handle>
void SessionSignals::Drain(Handle handle)
{
    if (m_pipe[0] < 0)
        return;
    unsigned char numbers[64];
    ssize_t got;
    // An interrupted read gives -1: the inner loop is skipped and the read tried again.
    while ((got = ::read(m_pipe[0], numbers, sizeof numbers)) > 0 || (got < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < got; ++i)
            handle(int(numbers[i]));
    }
}

void SessionSignals::HandlePending()
{
    Drain([this](int number) {
        bool ends = true;
        if (number == SIGINT)
            ends = m_session.Interrupt();
        else
            m_session.Stop();
        // A SIGINT that only cancelled a command does not count as an ending.
        if (ends && !m_ending)
            m_ending = number;
    });
}

// Reads what is still in the pipe without touching the session; a SIGINT is dropped here.
void SessionSignals::HandleLast()
{
    Drain([this](int number) {
        if (number != SIGINT && !m_ending)
            m_ending = number;
    });
}
