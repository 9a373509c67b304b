#pragma once
// Keeps exceptions inside the plug-in: everything the host calls (commands, the LISP function, reactors,
// watched-descriptor callbacks) runs through KaHostGuard, which reports what it caught on the command line.

#include "cadplugin/KaHostPrintf.h"

#include <exception>
#include <utility>

// Runs f; false, after a line on the command line, when it threw.
template <class F>
bool KaHostGuard(F&& f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        try {
            KaHostPrintf(L"\nKaVemo: %hs\n", e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            KaHostPrintf(L"\nKaVemo: unknown error\n");
        } catch (...) {
        }
    }
    return false;
}
