#pragma once
// Translates serial line settings between the device control block and the kernel's termios2 record.

#include "Dcb.h"
#include "PlatformExport.h"

// The kernel's record; a source that includes this header cannot include <termios.h> as well.
#include <asm/termbits.h>

namespace kaplat {

class PLATFORM_API SerialTermios {
public:
    // Raw bytes both ways: no echo, no line editing, no character translation; a read waits for one byte.
    static void MakeRaw(termios2& t);

    // Raw mode plus the settings of dcb; EINVAL (t unchanged) for a rate of 0 or a byte size, parity
    // or stop bits value the line cannot take. Lines without a termios equivalent are left out.
    static int ToTermios(const Dcb& dcb, termios2& t);

    // Overwrites the fields of dcb that termios holds, keeping the others.
    static void FromTermios(const termios2& t, Dcb& dcb);
};

} // namespace kaplat
