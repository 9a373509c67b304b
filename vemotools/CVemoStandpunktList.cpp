#include "vemotools/CVemoStandpunktList.h"

CVemoStandpunktList::CVemoStandpunktList() = default;

CVemoStandpunktList::CVemoStandpunktList(const CVemoStandpunktList& other) = default;

CVemoStandpunktList& CVemoStandpunktList::operator=(const CVemoStandpunktList& other) = default;

CVemoStandpunktList::~CVemoStandpunktList() = default;
