#pragma once
// The stations of a project: an owning list that tells its observers about every change.

#include "core/objects/TKaListHeader.h"
#include "vemotools/CVemoStandpunkt.h"
#include "vemotools/VemoToolsExport.h"

class VEMOTOOLS_API CVemoStandpunktList : public TKaListHeader<CVemoStandpunkt> {
public:
    CVemoStandpunktList();
    CVemoStandpunktList(const CVemoStandpunktList& other);
    CVemoStandpunktList& operator=(const CVemoStandpunktList& other);
    ~CVemoStandpunktList() override;
};
