#pragma once
// A fresh language state for one test: no module name, nothing loaded, built-in texts; the deliverable's own
// state is current again afterwards.

#include "langres/KaLanguageState.h"

class ScopedLanguageState {
public:
    ScopedLanguageState() : m_previous(KaLanguageState::Install(&m_state)) {}
    ~ScopedLanguageState() { KaLanguageState::Install(m_previous); }
    ScopedLanguageState(const ScopedLanguageState&) = delete;
    ScopedLanguageState& operator=(const ScopedLanguageState&) = delete;

private:
    KaLanguageState m_state;
    KaLanguageState* m_previous;
};
