#include "app/project/CVemoProjectProblem.h"

#include "core/util/KaStringPrintf.h"

std::wstring CVemoProjectProblem::Text() const
{
    const wchar_t* name = file.c_str();
    switch (kind) {
    case CannotOpen:
        return StringPrintf(L"Die Projektdatei \"%ls\" kann nicht gelesen werden.", name);
    case NotAProject:
        return StringPrintf(L"\"%ls\" ist keine Projektdatei.", name);
    case ReadError:
        return StringPrintf(L"\"%ls\", Zeile %zu: Der Eintrag ist nicht lesbar und wurde ausgelassen.", name, line);
    case FileEndsEarly:
        return StringPrintf(L"\"%ls\" endet mitten in einem Eintrag (Zeile %zu).", name, line);
    case UnknownRecord:
        return StringPrintf(L"\"%ls\", Zeile %zu: Der unbekannte Eintrag \"%ls\" bleibt unverändert erhalten.", name,
                            line, detail.c_str());
    case MissingFile:
        return StringPrintf(L"Die Punktdatei \"%ls\" fehlt.", name);
    case ShortLine:
        return StringPrintf(L"\"%ls\", Zeile %zu ist unvollständig; der Punkt wurde nicht übernommen.", name, line);
    case WithoutCoordinates:
        return StringPrintf(L"\"%ls\": %zu Einträge ohne Koordinaten wurden nicht übernommen.", name, count);
    case CannotWrite:
        return StringPrintf(L"\"%ls\" konnte nicht geschrieben werden; die bisherigen Dateien bleiben erhalten.", name);
    case CannotKeepCopy:
        return StringPrintf(L"Von der unvollständig gelesenen Datei \"%ls\" konnte keine Kopie angelegt werden; es "
                            L"wurde nichts gespeichert.",
                            name);
    case KeptCopy:
        return StringPrintf(L"Die unvollständig gelesene Datei \"%ls\" wurde als \"%ls\" aufbewahrt.", name,
                            detail.c_str());
    case PointFileUnreadable:
        return StringPrintf(L"Die Punktdatei \"%ls\" konnte nicht bis zum Ende gelesen werden.", name);
    }
    return {};
}
