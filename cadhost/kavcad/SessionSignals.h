#pragma once
// Ctrl-C and SIGTERM for the session of kavcad: each signal is handed to the session's input wait through a
// pipe, where Ctrl-C interrupts the session (Session::Interrupt) and SIGTERM stops it (Session::Stop), so that
// the drawing is saved as at the end of the input. One at a time in a process.

#include "cadhost/Session.h"

class SessionSignals {
public:
    explicit SessionSignals(cadhost::Session& session);
    // Gives SIGINT and SIGTERM their default handling back.
    ~SessionSignals();
    SessionSignals(const SessionSignals&) = delete;
    SessionSignals& operator=(const SessionSignals&) = delete;

    // False when the signals could not be taken (they then end the program at once).
    bool Installed() const { return m_watch > 0; }

private:
    void OnSignals();

    cadhost::Session& m_session;
    int m_pipe[2] = {-1, -1};
    int m_watch = 0;
};
