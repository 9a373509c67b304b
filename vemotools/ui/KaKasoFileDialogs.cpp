/*
 * Builds the filter and default extension for a file type and runs the file dialog for opening or
 * saving. Both public functions go through Run, which changes the caller's path only when a file
 * was chosen and returns 0 otherwise.
 */
#include "vemotools/ui/KaKasoFileDialogs.h"
#include "core/util/KaStringPrintf.h"
#include "vemotools/ui/KaVemoToolsTexts.h"

#include "core/textio/KaFiletype.h"
#include "uikit/KaFileDialog.h"

namespace {

int Run(QWidget* parent, int fileType, std::wstring& path, bool save, bool confirmReplace = true)
{
    const std::wstring extension = GetKaExtension(static_cast<eKasoFiletype>(fileType)); // ".coo"
    std::wstring patterns = L"*" + extension;
    std::wstring description = StringPrintf(KaVemoToolsTexts::Get(kVtFilesOfType).c_str(), extension.c_str());
    if (fileType == KaFileCoo) {
        description = KaVemoToolsTexts::Get(save ? kVtCooFile : kVtCooOrGsiFile);
        // What the import reads: GSI files, and any other text list as a coordinate file.
        if (!save)
            patterns += L";*.gsi;*.txt;*.csv";
    }
    KaFileDialog::Request request;
    request.save = save;
    // Description and patterns alternate between bars, and two bars end the filter; opening a
    // coordinate file gives the patterns *.coo;*.gsi;*.txt;*.csv.
    request.filter = description + L"|" + patterns + L"|" + KaVemoToolsTexts::Get(kVtAllFiles) + L"|*.*||";
    // The default extension goes without its dot, ".coo" as "coo"; the test for empty is needed
    // because substr(1) throws on an empty string.
    request.defaultExtension = extension.empty() ? std::wstring() : extension.substr(1);
    request.initialPath = path;
    request.confirmReplace = confirmReplace;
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

int SaveAsKasoFileDlg(QWidget* parent, int fileType, std::wstring& path, bool confirmReplace)
{
    return Run(parent, fileType, path, true, confirmReplace);
}
