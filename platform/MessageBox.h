#pragma once
// Modal message box: the user interface installs its dialog; the plain default writes to stderr.

#include "PlatformExport.h"

#include <functional>
#include <string>

namespace kaplat {

class PLATFORM_API MessageBox {
public:
    // Button sets and icons, as the Windows flags.
    enum : unsigned {
        Ok = 0x0,
        OkCancel = 0x1,
        YesNoCancel = 0x3,
        YesNo = 0x4,
        IconError = 0x10,
        IconQuestion = 0x20,
        IconWarning = 0x30,
        IconInformation = 0x40,
        // The button that Return chooses, when not the first.
        DefaultButton2 = 0x100,
        DefaultButton3 = 0x200,
    };
    // Answers, as the Windows result codes.
    enum Result : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };

    using Handler = std::function<int(const std::string& text, const std::string& caption, unsigned type)>;

    // Shows the box and returns the button chosen; without a handler the text goes to stderr and the
    // box's default button is taken.
    static int Show(const std::string& text, const std::string& caption, unsigned type = Ok);
    static Handler SetHandler(Handler handler);
};

} // namespace kaplat
