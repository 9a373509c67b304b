#pragma once
// Base of every class whose member functions a Link may call.

#include "core/KasoExport.h"

class KASO_API LinkHdl {
public:
    LinkHdl() = default;
    LinkHdl(const LinkHdl&) = default;
    LinkHdl& operator=(const LinkHdl&) { return *this; }
};
