#pragma once
// The plug-in's commands and LISP functions as the host registers them.

#include <cstdint>
#include <span>

// Group of the plug-in's commands in the host's command stack.
inline constexpr const wchar_t* kKaVemoCommandGroup = L"KAVEMO";

struct KaVemoCommand {
    const wchar_t* globalName;
    std::uint32_t localNameId; // string id of the localized name; 0: none (the global name serves)
    std::int32_t flags;        // the host's command flags; 0 for a modal command
    void (*handler)();
};

// One LISP function; the function code is the record's index, an empty record defines nothing.
struct KaVemoLispFunction {
    const wchar_t* name;
    int (*function)();
};

// The 17 commands in the order KavHelp lists them.
std::span<const KaVemoCommand> KaVemoCommandTable();
// Three records: 0 and 2 empty, 1 "KavGetStation".
std::span<const KaVemoLispFunction> KaVemoLispTable();
