#pragma once
// What a driver's settings dialog shows: its title, where its controls sit, and the groups of its tree with
// the setting each item edits.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The settings a tree item can edit.
enum class PropertyValue {
    Text,                // a configured text, as typed (escaped); PropertyItemTemplate::text names it
    ParallelOffset,      // the device values, in mm, mm, ppm and mgon
    AbsDistanceError,
    RelDistanceErrorPpm,
    AngleError,
    EndOfText,           // the record terminator as a one-character text, escaped as the commands are
};

struct PropertyItemTemplate {
    uint32_t labelId;
    PropertyValue value;
    std::string text = {};
};

struct PropertyGroupTemplate {
    uint32_t labelId;
    std::vector<PropertyItemTemplate> items;
};

// A control's place in dialog units: a quarter of the font's mean character width across, an eighth of
// its height down.
struct DialogRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct PropertyDialogLayout {
    DialogRect dialog; // its size
    DialogRect propertyLabel; // "Eigenschaft:"
    DialogRect valueLabel;    // "Wert:"
    DialogRect tree;
    DialogRect reset;
    DialogRect cancel;
    DialogRect ok;
};

struct PropertyDialogTemplate {
    std::wstring title;
    PropertyDialogLayout layout;
    std::vector<PropertyGroupTemplate> groups;

    // "Geräteparameter": parallel offset, absolute and relative distance error, angle error.
    static PropertyGroupTemplate DeviceGroup();
    // A group of configured texts, each item with its label id and text name.
    static PropertyGroupTemplate TextGroup(uint32_t labelId, const std::vector<std::pair<uint32_t, std::string>>& texts);
};
