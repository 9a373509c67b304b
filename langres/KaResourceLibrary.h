#pragma once
// A library that keeps its texts apart from the process's (a driver module, the CAD plug-in): its lookups
// go to its own resource handle before the process's.

#include "langres/KaStringTable.h"

struct KaResourceLibrary {
    KaResourceHandle resource = nullptr; // null: the library's built-in texts
};
