/*
 * Turns one recorded problem into the German sentence shown to the user. The kind chooses the
 * sentence and thereby which other fields count: line, count, detail or pointLine, while writeStep
 * and systemError do not enter the text. NotConfirmed has no case and yields an empty string.
 */
#include "app/project/CVemoProjectProblem.h"

#include "core/util/KaStringPrintf.h"

std::wstring CVemoProjectProblem::Text() const
{
    // The formats take wide C strings through %ls, so a std::wstring cannot be passed itself; the
    // pointer stays valid because nothing changes file during the call.
    const wchar_t* name = file.c_str();
    switch (kind) {
    case CannotOpen:
        return StringPrintf(L"Die Projektdatei \"%ls\" kann nicht gelesen werden.", name);
    case NotAProject:
        return StringPrintf(L"\"%ls\" enthält keinen lesbaren Eintrag eines Projekts.", name);
    case ReadError:
        return StringPrintf(L"\"%ls\", Zeile %zu: Der Eintrag ist nicht lesbar und wurde ausgelassen.", name, line);
    case FileEndsEarly:
        return StringPrintf(L"\"%ls\" endet mitten in einem Eintrag (Zeile %zu).", name, line);
    case UnknownRecord:
        // The arguments must follow the order of the placeholders: name, line as %zu for
        // std::size_t, then detail, which is the unknown keyword here.
        return StringPrintf(L"\"%ls\", Zeile %zu: Der unbekannte Eintrag \"%ls\" bleibt unverändert erhalten.", name,
                            line, detail.c_str());
    case MissingFile:
        return StringPrintf(L"Die Punktdatei \"%ls\" fehlt.", name);
    case PointLine:
        // A bad point line words its own sentence and only needs to be told the file.
        return pointLine.Text(file);
    case MoreLines:
        // With count 12 and file "a.COO" this reads: "a.COO": 12 weitere Zeilen ergaben keinen
        // Punkt.
        return StringPrintf(L"\"%ls\": %zu weitere Zeilen ergaben keinen Punkt.", name, count);
    case WithoutCoordinates:
        return StringPrintf(L"\"%ls\": %zu Einträge ohne Koordinaten wurden nicht übernommen.", name, count);
    case CannotWrite:
        // A separate sentence avoids empty brackets when no reason is known.
        if (detail.empty())
            return StringPrintf(L"\"%ls\" konnte nicht geschrieben werden; die bisherigen Dateien bleiben erhalten.",
                                name);
        return StringPrintf(L"\"%ls\" konnte nicht geschrieben werden (%ls); die bisherigen Dateien bleiben erhalten.",
                            name, detail.c_str());
    case CannotKeepCopy:
        return StringPrintf(L"Von der unvollständig gelesenen Datei \"%ls\" konnte keine Kopie angelegt werden; es "
                            L"wurde nichts gespeichert.",
                            name);
    case KeptCopy:
        // Here detail is the name of the copy; in the two cases about another save it is the file
        // that was compared with.
        return StringPrintf(L"Die unvollständig gelesene Datei \"%ls\" wurde als \"%ls\" aufbewahrt.", name,
                            detail.c_str());
    case PointFileUnreadable:
        return StringPrintf(L"Die Punktdatei \"%ls\" konnte nicht bis zum Ende gelesen werden.", name);
    case PartnerFromOtherSave:
        return StringPrintf(L"\"%ls\" stammt aus einer anderen Speicherung als \"%ls\"; Namen, Abweichungen, Flags und "
                            L"Farben daraus wurden nicht übernommen.",
                            name, detail.c_str());
    case OtherSave:
        return StringPrintf(L"\"%ls\" stammt nicht aus derselben Speicherung wie \"%ls\" (eine abgebrochene "
                            L"Speicherung oder eine abgeschnittene Datei); bitte die Daten prüfen.",
                            name, detail.c_str());
    case EmptyFile:
        return StringPrintf(L"Die Projektdatei \"%ls\" ist leer.", name);
    case SetPartlyReplaced:
        // Unlike CannotWrite, this must not promise that the previous files remain, since one has
        // already been replaced.
        return StringPrintf(L"\"%ls\" wurde schon ersetzt; die Dateien des Projekts stammen nun aus verschiedenen "
                            L"Speicherungen.",
                            name);
    }
    return {};
}
