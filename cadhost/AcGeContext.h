#pragma once
// The host's global geometric context: gTol, the tolerance that comparisons use when given none
// (equal points within 1e-10, equal vectors within 1e-12 in the stand-in).

#include "cadhost/AcGeTol.h"
#include "cadhost/CadhostExport.h"

struct CADHOST_API AcGeContext {
    static AcGeTol gTol;
};
