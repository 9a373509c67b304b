#pragma once
// The signals that end a session of kavcad, handed to the session's input wait through a pipe: Ctrl-C
// interrupts the session (Session::Interrupt); SIGTERM, SIGHUP (the terminal went away) and SIGQUIT (Ctrl-\)
// stop it (Session::Stop), so that the drawing is saved as at the end of the input. The signal that ended the
// session decides kavcad's exit status. One at a time in a process.

#include "cadhost/Session.h"

class SessionSignals {
public:
    explicit SessionSignals(cadhost::Session& session);
    // Gives the signals their default handling back.
    ~SessionSignals();
    SessionSignals(const SessionSignals&) = delete;
    SessionSignals& operator=(const SessionSignals&) = delete;

    // False when the signals could not be taken (they then end the program at once).
    bool Installed() const { return m_watch > 0; }
    // Handles the signals that arrived and have not been handled yet; the session's input wait does so too.
    void HandlePending();
    // Takes the signals that arrived as the session ended (a terminal that went away also ends the input):
    // SIGTERM, SIGHUP and SIGQUIT count as having ended it; a Ctrl-C then had nothing left to cancel or end.
    void HandleLast();
    // The signal that ended the session, 0 while none has. A Ctrl-C that only cancelled does not count.
    int EndingSignal() const { return m_ending; }

    // The exit status of a program ended by the signal: 128 + its number, as the shell gives it.
    static int ExitStatus(int signal) { return 128 + signal; }

private:
    // Reads the signals waiting in the pipe and hands each to handle.
    template <class Handle>
    void Drain(Handle handle);

    cadhost::Session& m_session;
    int m_pipe[2] = {-1, -1};
    int m_watch = 0;
    int m_ending = 0;
};
