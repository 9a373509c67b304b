#pragma once
// A stamp: a named set of labels that is put beside each point drawn.

#include "vemotools/VemoToolsExport.h"
#include "vemotools/cad/KaCadPointStempelElement.h"

#include <string>
#include <vector>

class VEMOTOOLS_API KaCadPointStempel {
public:
    std::wstring name;
    std::vector<KaCadPointStempelElement> elements;
};
