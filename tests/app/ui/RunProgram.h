#pragma once
// Runs the main program with its Qt services as the surveyor has it: the script drives the main sheet from
// inside its modal loop and is expected to end it.

#include "app/ui/sheet/CKaVemoApp.h"
#include "app/ui/sheet/CKaVemoQtServices.h"
#include "app/ui/sheet/CPropSheetMain.h"

#include <gtest/gtest.h>

#include <functional>

namespace apptest {

inline void RunProgram(CKaVemoQtServices& services, const std::function<void(CKaVemoApp&, CPropSheetMain&)>& script)
{
    CKaVemoApp app(services);
    bool ran = false;
    services.SetSheetHook([&](CPropSheetMain& sheet) {
        ran = true;
        script(app, sheet);
        if (sheet.isVisible()) {
            ADD_FAILURE() << "the script left the sheet open";
            sheet.EndDialog(ETSLayoutPropertySheet::IdCancel);
        }
    });
    app.InitInstance();
    EXPECT_TRUE(ran) << "the sheet did not run";
}

} // namespace apptest
