// A plug-in module for the host program's tests: registers the command "DemoDrawing" (local name
// "DemoZeichnung") that builds the demo drawing in the working database.

#include "cadhost/AcDbHostApplicationServices.h"
#include "cadhost/AcEdCommandStack.h"
#include "cadhost/AcedFunctions.h"
#include "tests/cadhost/DemoDrawing.h"

#define DEMO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void DemoCommand()
{
    const Acad::ErrorStatus es = BuildDemoDrawing(acdbHostApplicationServices()->workingDatabase());
    acutPrintf(L"Demo drawing: %ls\n", acadErrorStatusText(es));
}

} // namespace

DEMO_EXPORT int acrxGetApiVersion(unsigned* major, unsigned* minor, unsigned* build, unsigned* revision)
{
    *major = 23;
    *minor = 2;
    *build = 0;
    *revision = 0;
    return 0;
}

DEMO_EXPORT int acrxEntryPoint(int message, void*)
{
    try {
        if (message == AcRx::kInitAppMsg) {
            acedRegCmds->addCommand(L"KAVDEMO", L"DemoDrawing", L"DemoZeichnung", 0, &DemoCommand);
            acutPrintf(L"Demo module loaded.\n");
        } else if (message == AcRx::kUnloadAppMsg) {
            acedRegCmds->removeGroup(L"KAVDEMO");
        }
    } catch (...) {
        return AcRx::kRetError;
    }
    return AcRx::kRetOK;
}
