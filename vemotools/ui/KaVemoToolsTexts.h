#pragma once
// The texts of this library's controls and dialogs by id, German unless the program translates them (see
// KaUiTexts).

#include "uikit/KaUiTexts.h"
#include "vemotools/ui/VemoToolsUiExport.h"

#include <cstdint>
#include <span>
#include <string>

enum KaVemoToolsTextId : std::uint32_t {
    kVtColumnNumber = 62100, // "Nr."
    kVtColumnColour,         // "Farbe"
    kVtColumnImages,         // "Bilder"
    kVtColumnActive,         // "Aktiv"
    kVtColumnNormal,         // "Normale"
    kVtCoordUpdateCaption,
    kVtCoordUpdateText,
    kVtCoordUpdateOld,
    kVtCoordUpdateNew,
    kVtCoordUpdateDistance,
    kVtCoordUpdateChoice,
    kVtCoordUpdateKeepOld,
    kVtCoordUpdateTakeNew,
    kVtCoordUpdateMean,
    kVtCoordUpdateForAll,
    kVtDefineSipCaption,
    kVtDefineSipPoints,
    kVtDefineSipName,
    kVtFilesOfType,      // "%ls": the extension
    kVtCooFile,          // the coordinate file of a save dialog
    kVtCooOrGsiFile,     // the files an open dialog reads
    kVtAllFiles,
};

class VEMOTOOLSUI_API KaVemoToolsTexts {
public:
    static std::wstring Get(KaVemoToolsTextId id);
    // This library's texts in German.
    static std::span<const KaUiTextEntry> GermanTexts();
};
