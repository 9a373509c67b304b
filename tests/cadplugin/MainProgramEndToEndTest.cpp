// Two programs as a user runs them: the main program KaVemo (offscreen) at a simulated total station with a
// project of three points, and the host kavcad with the plug-in, typed at like a person types. The drawing it
// saves is checked by a real DXF reader. The main program neither sends measured points to the drawing nor
// takes picked ones yet: the measure trigger is followed to the instrument.

#include "app/project/CVemoProject.h"
#include "app/project/KaVemoAppSettings.h"
#include "cadplugin/KaVemoAutoCad.h"
#include "core/util/KaTextCodec.h"
#include "tests/cadplugin/AuditedDrawing.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/InstrumentSimulator.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TempRegistry.h"
#include "tests/support/WaitUntil.h"
#include "tests/vemotools/IpcTestRuntime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using testsupport::ChildProcess;
using testsupport::InstrumentSimulator;

// True when a socket exists at path (the main program listens there).
bool IsSocket(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// The settings of an earlier run: the simulated instrument's port and driver, and the project to open.
void PrepareMainProgram(const std::string& port, const std::wstring& project)
{
    KaVemoAppSettings settings;
    settings.Load();
    CVemoProject points(&settings);
    points.GetPointList()->Add(KaPoint(1, 10, 20, 1.5));
    points.GetPointList()->Add(KaPoint(2, 14, 20, 1.5));
    points.GetPointList()->Add(KaPoint(3, 14, 23, 1.5));
    ASSERT_EQ(points.Save(project.c_str(), true), CVemoProject::SaveOk);
    settings.portName = string2wstring(port);
    settings.driverPath = L"" DRV_TRIMBLE;
    settings.autoLoadProject = true;
    settings.lastProject = project;
    settings.autoSave = false;
    ASSERT_EQ(settings.Save(), 0);
}

TEST(PluginWithMainProgramTest, ProjectPointsStationAndMeasureTriggerCrossThePrograms)
{
    kasotest::TempRegistry registry;
    ipctest::IpcRuntime runtime;
    ScopedTempFolder folder;
    InstrumentSimulator instrument(InstrumentSimulator::Protocol::TrimbleM5);
    ASSERT_TRUE(instrument.Ok());
    PrepareMainProgram(instrument.PortPath(), folder.WidePath("aufmass.vpx"));
    if (HasFatalFailure())
        return;

    const ScopedEnvironment offscreen("QT_QPA_PLATFORM", "offscreen");
    ChildProcess kavemo(KAVEMO_PROGRAM, {}, {false, true});
    ASSERT_TRUE(testsupport::WaitUntil([&] { return IsSocket(runtime.SocketPath()); }, testsupport::kPatience))
        << kavemo.Output();

    const std::string drawing = folder.Path("aufmass.dxf");
    ChildProcess kavcad(KAVCAD, {"-p", KAVEMO_PLUGIN_MODULE, "-o", drawing}, {true, true});
    ASSERT_TRUE(kavcad.WaitForText("Command: ")) << kavcad.Output();

    // The project's points.
    kavcad.Write("KavHoleCoo\n");
    ASSERT_TRUE(kavcad.WaitForText("KaVemo Coo Punkte übertragen: <Alle>/Selektierte ")) << kavcad.Output();
    kavcad.Write("\n");
    ASSERT_TRUE(kavcad.WaitForText("\n3\n")) << kavcad.Output();

    // The instrument is not oriented: the station is the origin.
    kavcad.Write("(KavGetStation)\n");
    ASSERT_TRUE(kavcad.WaitForText("(0 0 0)\n")) << kavcad.Output();
    kavcad.Write("QUIT\n");
    ASSERT_EQ(kavcad.WaitForExit(), 0) << kavcad.Output();

    // The plug-in's measure trigger reaches the instrument through the main program.
    KaVemoAutoCad controller;
    controller.Reconnect();
    EXPECT_EQ(controller.MeasureAll(), 1);
    EXPECT_TRUE(instrument.WaitForReceived("FMS\r", testsupport::kPatience)) << instrument.Received();
    ::kill(kavemo.Pid(), SIGTERM);
    kavemo.WaitForExit();

    EXPECT_THAT(AuditedEntities(drawing),
                ElementsAre("POINT 10.000000 20.000000 1.500000", "POINT 14.000000 20.000000 1.500000",
                            "POINT 14.000000 23.000000 1.500000"));
}

} // namespace
