#include "vemotools/ui/KaKasoFileDialogs.h"

#include "core/textio/KaFiletype.h"
#include "uikit/KaFileDialog.h"

namespace {

int Run(QWidget* parent, int fileType, std::wstring& path, bool save)
{
    const std::wstring extension = GetKaExtension(static_cast<eKasoFiletype>(fileType)); // ".coo"
    std::wstring patterns = L"*" + extension;
    std::wstring description = L"Dateien (*" + extension + L")";
    if (fileType == KaFileCoo) {
        description = save ? L"Koordinatendatei (*.coo)" : L"Koordinaten- oder GSI-Datei (*.coo;*.gsi)";
        if (!save)
            patterns += L";*.gsi";
    }
    KaFileDialog::Request request;
    request.save = save;
    request.filter = description + L"|" + patterns + L"|Alle Dateien (*.*)|*.*||";
    request.defaultExtension = extension.empty() ? std::wstring() : extension.substr(1);
    request.initialPath = path;
    const auto chosen = KaFileDialog::Run(parent, request);
    if (!chosen)
        return 0;
    path = *chosen;
    return 1;
}

} // namespace

int OpenKasoFileDlg(QWidget* parent, int fileType, std::wstring& path)
{
    return Run(parent, fileType, path, false);
}

int SaveAsKasoFileDlg(QWidget* parent, int fileType, std::wstring& path)
{
    return Run(parent, fileType, path, true);
}
