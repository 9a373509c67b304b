#pragma once
// Qt's own texts (standard buttons, file dialogs, the wizard's Back and Next) in the program's language: the
// translations Debian ships with Qt, and the standard buttons' texts in force.

#include "uikit/UiKitExport.h"

#include <QString>

class UIKIT_API KaQtTranslations {
public:
    // Puts Qt's translation for the language ("de", "en") into force in place of one installed before; false
    // when there is none (Qt's texts stay English).
    static bool Install(const QString& language);
    // The text of a standard button ("OK", "Cancel", "Apply", "&Yes", "&No") in the language in force.
    static QString ButtonText(const char* english);
};
