#pragma once
// Tells the type of a file by its extension and, for the library's own text formats, by its first token.

#include "core/KasoExport.h"
#include "core/textio/KaFiletype.h"

#include <fstream>
#include <string>

class KASO_API KaDetectKasoFiles {
public:
    KaDetectKasoFiles() = default;
    explicit KaDetectKasoFiles(const std::wstring& fileName);
    // A null name leaves both types unknown.
    explicit KaDetectKasoFiles(const wchar_t* fileName);
    KaDetectKasoFiles(const KaDetectKasoFiles&) = default;
    KaDetectKasoFiles& operator=(const KaDetectKasoFiles&) = default;
    virtual ~KaDetectKasoFiles();

    eKasoFiletype DetectByExtension() const { return m_byExtension; }
    // The type when the file passed the check of its content, else KaFileUnknown.
    eKasoFiletype IsValidKasoFile() const { return m_confirmed; }

protected:
    // type when the first token of the file has the kind that type starts with, else KaFileUnknown.
    eKasoFiletype DetectFromContent(std::fstream& file, eKasoFiletype type);

private:
    void Detector(const std::wstring& fileName);

    eKasoFiletype m_byExtension = KaFileUnknown;
    eKasoFiletype m_confirmed = KaFileUnknown;
};
