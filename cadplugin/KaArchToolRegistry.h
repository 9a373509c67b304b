#pragma once
// The door and window settings in the current user's registry: numbers kept as texts with '.' as decimal point,
// whatever the locale, under kKey; the label sequences in the subkeys kDoorLabelKey and kWindowLabelKey.

#include "vemotools/cad/KaCadPointTextTokenSequenz.h"

#include <string>

class KaArchToolRegistry {
public:
    static constexpr const char* kKey = "Software\\Dravenko\\KASOPLANUM 10 V9\\KavArchTool";
    static constexpr const char* kDoorLabelKey = "Software\\Dravenko\\KASOPLANUM 10 V9\\KavArchTool\\StampDoor";
    static constexpr const char* kWindowLabelKey =
        "Software\\Dravenko\\KASOPLANUM 10 V9\\KavArchTool\\StampWindow";
    // Values of a label subkey: the token text, and "1" or "0" for the label switched on or off.
    static constexpr const char* kTokensValue = "Tokens";
    static constexpr const char* kOnValue = "On";

    // Leave the number as it is when the value is missing or not wholly a number.
    static void ReadNumber(const char* name, double& number);
    static void ReadInteger(const char* name, int& number);
    // "%g" and "%d"; false when the registry cannot be written.
    static bool WriteNumber(const char* name, double number);
    static bool WriteInteger(const char* name, int number);

    // The sequence and its on/off flag; each part that is missing or unreadable stays as it is.
    static void ReadLabel(const std::string& key, KaCadPointTextTokenSequenz& sequence);
    static bool SaveLabel(const std::string& key, const KaCadPointTextTokenSequenz& sequence);
};
