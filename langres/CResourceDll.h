#pragma once
// The scope in which the windows of the main program are built: their texts come from the language module.

#include "langres/CTemporaryResourceOverride.h"

class CResourceDll : public CTemporaryResourceOverride {
public:
    CResourceDll() = default;
};
