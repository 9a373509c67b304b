#pragma once
// Texts of the shared libraries' controls and dialogs in the program's language. Each text has an id and its
// German wording; a program with a language module installs a lookup by id, and a text the lookup lacks (or
// every text, without a lookup) is shown in German.

#include "uikit/UiKitExport.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

// One text: its id and its German wording.
struct KaUiTextEntry {
    std::uint32_t id;
    const wchar_t* german;
};

// Ids of the texts of this library.
enum KaUiKitTextId : std::uint32_t {
    kUiDeleteRowsQuestion = 62000, // the list's question before the Delete key deletes rows
    // A number field's messages when its text is refused.
    kUiEnterNumber = 62001,
    kUiEnterWholeNumber = 62002,
    kUiEnterNumberBetween = 62003,      // "%g" lowest, "%g" highest value
    kUiEnterWholeNumberBetween = 62004, // "%d" lowest, "%d" highest value
    kUiEnterNumberBetweenUnit = 62005,  // "%g" lowest, "%g" highest value, "%ls" the unit
};

class UIKIT_API KaUiTexts {
public:
    // The text of an id in the program's language; empty when the program has none.
    using Lookup = std::function<std::wstring(std::uint32_t id)>;

    // Installs the lookup (an empty one leaves every text German) and returns the one it replaced.
    static Lookup SetLookup(Lookup lookup);
    // The text of id from the lookup, else german.
    static std::wstring Get(std::uint32_t id, const wchar_t* german);
    // The text of one of this library's ids.
    static std::wstring Get(KaUiKitTextId id);

    // This library's texts in German.
    static std::span<const KaUiTextEntry> GermanTexts();
};
