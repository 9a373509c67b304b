/*
 * Pairs each text id with its German wording in one constant table. Lookup scans that table and
 * hands the id and the German text to KaUiTexts, which settles the wording returned; the whole
 * table can also be read as a span.
 */
#include "vemotools/ui/KaVemoToolsTexts.h"

namespace {

// An id added to the enum needs a row here, or Get returns an empty string for it. Order is free,
// but with duplicate ids the first row wins in Get.
constexpr KaUiTextEntry kVemoToolsGerman[] = {
    {kVtColumnNumber, L"Nr."},
    {kVtColumnColour, L"Farbe"},
    {kVtColumnImages, L"Bilder"},
    {kVtColumnActive, L"Aktiv"},
    {kVtColumnNormal, L"Normale"},
    {kVtCoordUpdateCaption, L"Koordinaten abgleichen"},
    {kVtCoordUpdateText, L"Die folgenden Punkte sind schon mit anderen Koordinaten vorhanden. Wählen Sie, welche "
                         L"Werte gelten sollen."},
    {kVtCoordUpdateOld, L"Alt X Y Z [m]"},
    {kVtCoordUpdateNew, L"Neu X Y Z [m]"},
    {kVtCoordUpdateDistance, L"Abstand [mm]"},
    {kVtCoordUpdateChoice, L"Übernahme"},
    {kVtCoordUpdateKeepOld, L"alten Wert behalten"},
    {kVtCoordUpdateTakeNew, L"neuen Wert übernehmen"},
    {kVtCoordUpdateMean, L"Mittelwert bilden"},
    {kVtCoordUpdateForAll, L"Für alle:"},
    {kVtDefineSipCaption, L"Ebene definieren"},
    {kVtDefineSipPoints, L"Punkte der Ebene (gemessene Punkte kommen hinzu):"},
    {kVtDefineSipName, L"&Name:"},
    {kVtFilesOfType, L"Dateien (*%ls)"},
    {kVtCooFile, L"Koordinatendatei (*.coo)"},
    {kVtCooOrGsiFile, L"Koordinaten-, GSI- oder Textdatei (*.coo;*.gsi;*.txt;*.csv)"},
    {kVtAllFiles, L"Alle Dateien (*.*)"},
};

} // namespace

std::wstring KaVemoToolsTexts::Get(KaVemoToolsTextId id)
{
    for (const KaUiTextEntry& entry : kVemoToolsGerman) {
        if (entry.id == id)
            return KaUiTexts::Get(id, entry.german);
    }
    return {};
}

std::span<const KaUiTextEntry> KaVemoToolsTexts::GermanTexts()
{
    // The span stays valid because the table has static storage.
    return kVemoToolsGerman;
}
