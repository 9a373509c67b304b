// Harnesses of the camera files and the reseau files.

#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include "core/photo/KaCameraList.h"
#include "core/photo/KaReseaufileList.h"

KAVEMO_FUZZ_TARGET(camera_file)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("fuzz.cam", data, size);
    KaCameraList cameras;
    cameras.Read(workspace.WidePath("fuzz.cam"));
    return 0;
}

// The same bytes as a reseau file and as a digital camera reseau file.
KAVEMO_FUZZ_TARGET(reseau_file)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("fuzz.res", data, size);
    workspace.Write("fuzz.dres", data, size);
    KaReseaufileList reseaus;
    reseaus.ReadReseauFile(workspace.WidePath("fuzz.res"));
    reseaus.ReadReseauFile(workspace.WidePath("fuzz.dres"));
    return 0;
}
