// The driver's language module, loaded with the driver: the module names it after itself and loads the one
// of the chosen language from its own folder, for its own texts only.
#include "drivers/common/DriverStrings.h"

#include "core/util/KaTextCodec.h"
#include "langres/KaLanguageModule.h"
#include "langres/KaModuleFile.h"
#include "platform/DebugOutput.h"

#include <exception>

namespace {

int StartLanguageModule()
{
    try {
        const std::wstring folder = KaModuleFile::Folder(KaModuleFile::Of(reinterpret_cast<const void*>(&StartLanguageModule)));
        SetLanguageModuleName(folder + string2wstring(KASO_LANGUAGE_MODULE_NAME));
        return InitLanguageModule(&DriverResourceLibrary(), false);
    } catch (const std::exception& e) {
        kaplat::DebugOutput::Write(std::string("driver language module: ") + e.what() + "\n");
        return 0;
    }
}

[[maybe_unused]] const int g_languageModule = StartLanguageModule();

} // namespace
