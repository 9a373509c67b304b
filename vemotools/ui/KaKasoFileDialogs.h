#pragma once
// File dialogs for the system's file types (eKasoFiletype): the filter offers the type's extension (a
// coordinate file also ".gsi", ".txt" and ".csv" when opening) and every file.

#include "vemotools/ui/VemoToolsUiExport.h"

#include <string>

class QWidget;

// Non-zero when the user chose a file; its path is then in path (which also gives the starting place).
VEMOTOOLSUI_API int OpenKasoFileDlg(QWidget* parent, int fileType, std::wstring& path);
// As OpenKasoFileDlg; a name without extension gets the type's. Without confirmReplace the dialog does not ask
// before it names an existing file (the caller asks for all the files it writes).
VEMOTOOLSUI_API int SaveAsKasoFileDlg(QWidget* parent, int fileType, std::wstring& path, bool confirmReplace = true);
