#pragma once
// The body of an extern "C" entry point of a module (a driver, the plug-in): whatever it throws stays inside
// the module, is reported to the debug output, and the entry point returns its failure value instead.

#include "DebugOutput.h"

#include <exception>
#include <string>
#include <utility>

namespace kaplat {

namespace detail {

inline void ReportAtBorder(const char* entry, const char* what) noexcept
{
    try {
        DebugOutput::Write(std::string(entry) + ": " + what + "\n");
    } catch (...) {
    }
}

} // namespace detail

// Runs body and returns its result; returns failed when body throws. entry names the entry point in the report.
template <class Result, class Body>
Result CatchAtBorder(const char* entry, Result failed, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (const std::exception& error) {
        detail::ReportAtBorder(entry, error.what());
    } catch (...) {
        detail::ReportAtBorder(entry, "an exception of unknown type");
    }
    return failed;
}

} // namespace kaplat
