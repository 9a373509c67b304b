#pragma once
// One answer to an input request: a typed text, Enter (empty answer) or Escape.

#include <string>

namespace cadhost {

struct InputItem {
    enum Kind { Text, Enter, Cancel };
    Kind kind = Enter;
    std::wstring text;
    // Written to the command line when taken, as if typed there.
    bool echo = true;
};

} // namespace cadhost
