#pragma once
// File dialogs with filters written the Windows way ("Projekt (*.vpx)|*.vpx|All Files (*.*)|*.*||"). A test
// installs its own chooser in place of the dialog.

#include "uikit/UiKitExport.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

class UIKIT_API KaFileDialog {
public:
    struct Request {
        bool save = false;
        std::wstring title;
        std::wstring filter;            // the Windows form
        std::wstring defaultExtension;  // without the dot; added to a saved name that has none
        std::wstring initialPath;
        // A save asks before it names an existing file; off where the caller asks itself.
        bool confirmReplace = true;
    };
    // The chosen path; nothing when the user cancelled.
    using Chooser = std::function<std::optional<std::wstring>(QWidget* parent, const Request& request)>;
    // The folder a dialog starts in when its request names none (the program's project folder); empty for
    // the user's home.
    using FolderSource = std::function<std::wstring()>;

    static std::optional<std::wstring> Run(QWidget* parent, const Request& request);
    // Installs a chooser (an empty one restores the dialog) and returns the one it replaced.
    static Chooser SetChooser(Chooser chooser);

    // Installs the start folder's source (an empty one: the user's home) and returns the one it replaced.
    static FolderSource SetStartFolder(FolderSource source);
    // Where a dialog starts: an absolute initial path as it is; a name without a folder, or no name, in
    // folder, or in home when folder is empty or does not exist.
    static std::wstring StartPath(const std::wstring& initialPath, const std::wstring& folder, const std::wstring& home);

    // The Qt form of a Windows filter: "Projekt (*.vpx);;All Files (*)".
    static QString QtFilter(const std::wstring& windowsFilter);
};
