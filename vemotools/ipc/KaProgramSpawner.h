#pragma once
// Starts a program in the background, for an endpoint that starts its peer; tests put a recording one in its
// place.

#include "vemotools/VemoToolsExport.h"

#include <string>
#include <vector>

class VEMOTOOLS_API KaProgramSpawner {
public:
    virtual ~KaProgramSpawner();

    // Starts program (an absolute path) with the arguments after its name, without a shell and without
    // waiting for it; true when it was started.
    virtual bool Spawn(const std::string& program, const std::vector<std::string>& arguments) = 0;
};
