// The module KaVemoV23 that the CAD host loads: its exported entry points and its application object, which
// owns the controller and the ribbon from the first start until the module is released.

#include "cadhost/AcadTypes.h"
#include "cadplugin/KaRibbonBuilder.h"
#include "cadplugin/KaVemoAutoCad.h"
#include "cadplugin/KaVemoPlugin.h"
#include "core/logging/KaDebugOutput.h"

#include <exception>
#include <memory>

#define KAVEMO_EXPORT extern "C" __attribute__((visibility("default")))

namespace kavemov23 {
namespace {

// The application object: starts and ends the plug-in on the host's messages.
class CKaVemoApp {
public:
    ~CKaVemoApp()
    {
        if (m_controller)
            KaVemoAutoCad::SetInstance(nullptr);
    }

    AcRx::AppRetCode On_kInitAppMsg()
    {
        if (!m_controller)
            m_controller = std::make_unique<KaVemoAutoCad>();
        KaVemoAutoCad::SetInstance(m_controller.get());
        if (!m_ribbon)
            m_ribbon = std::make_unique<KaRibbonBuilder>(*m_controller);
        KaRibbonBuilder::SetInstance(m_ribbon.get());
        KaVemoPluginInit(*m_controller);
        return AcRx::kRetOK;
    }

    AcRx::AppRetCode On_kUnloadAppMsg()
    {
        KaVemoPluginUnload();
        return AcRx::kRetOK;
    }

private:
    std::unique_ptr<KaVemoAutoCad> m_controller;
    std::unique_ptr<KaRibbonBuilder> m_ribbon; // shows the controller's heights and stamps: goes first
};

CKaVemoApp g_app;

} // namespace
} // namespace kavemov23

// Hands the host's messages to the application object: 1 starts the plug-in, 2 ends it, the others need nothing.
KAVEMO_EXPORT int acrxEntryPoint(int message, void* /*packet*/)
{
    try {
        switch (message) {
        case AcRx::kInitAppMsg:
            return kavemov23::g_app.On_kInitAppMsg();
        case AcRx::kUnloadAppMsg:
            return kavemov23::g_app.On_kUnloadAppMsg();
        default:
            return AcRx::kRetOK;
        }
    } catch (const std::exception& e) {
        dbgprintf("KaVemoV23: message %d failed: %s\n", message, e.what());
    } catch (...) {
        dbgprintf("KaVemoV23: message %d failed\n", message);
    }
    return AcRx::kRetError;
}

// The host interface the module was built for: 23.2.0.0.
KAVEMO_EXPORT int acrxGetApiVersion(unsigned* major, unsigned* minor, unsigned* build, unsigned* revision)
{
    if (major)
        *major = 23;
    if (minor)
        *minor = 2;
    if (build)
        *build = 0;
    if (revision)
        *revision = 0;
    return 0;
}

// The host runtime's version query; the same version.
KAVEMO_EXPORT void odrxGetAPIVersion(int* major, int* minor, int* majorBuild, int* minorBuild)
{
    if (major)
        *major = 23;
    if (minor)
        *minor = 2;
    if (majorBuild)
        *majorBuild = 0;
    if (minorBuild)
        *minorBuild = 0;
}

// The host runtime's module-object factory: the stand-in host's runtime keeps no module objects, so none.
KAVEMO_EXPORT void* odrxCreateModuleObject(const wchar_t* /*moduleName*/)
{
    return nullptr;
}

// Does nothing: its address lies inside the module file.
KAVEMO_EXPORT void KaVemoBrxDummyExportFunction()
{
}
