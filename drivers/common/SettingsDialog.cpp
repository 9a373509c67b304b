#include "drivers/common/SettingsDialog.h"
#include "drivers/common/CDlgPropertyValue.h"
#include "platform/DebugOutput.h"

#include <QApplication>
#include <QThread>

#include <dlfcn.h>

namespace {

// Qt cannot be unloaded and loaded again within a process. Once a driver module has brought it in, it stays
// resident, while the module itself still unloads.
bool KeepQtResident()
{
    Dl_info info{};
    const auto qtWidgetsFunction = &QApplication::activeModalWidget;
    if (!::dladdr(reinterpret_cast<void*>(qtWidgetsFunction), &info) || !info.dli_fname)
        return false;
    return ::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

const bool g_qtResident = KeepQtResident();

} // namespace

int32_t RunSettingsDialog(CDriverSettings& settings, const PropertyDialogTemplate& dialogTemplate)
{
    const auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application || QThread::currentThread() != application->thread()) {
        kaplat::DebugOutput::Write("vemo_configure: no QApplication on this thread, no settings dialog\n");
        return 0;
    }
    // Destroyed before returning: nothing of the dialog may outlive a later unload of the module.
    CDlgPropertyValue dialog(settings, dialogTemplate);
    dialog.exec();
    return 0;
}
