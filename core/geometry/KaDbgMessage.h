#pragma once
// The caller's printf-style message of the geometry classes' debug texts.

#include <cstdarg>

// Formats the message, cuts it to 1500 characters and writes it to the debugger output unless it is empty.
void KaDbgVMessage(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
