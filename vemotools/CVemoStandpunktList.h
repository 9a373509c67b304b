#pragma once
// The stations of a project: an owning list that tells its observers about every change, with its records
// in a project file.

#include "core/objects/TKaListHeader.h"
#include "vemotools/CVemoStandpunkt.h"
#include "vemotools/VemoToolsExport.h"

#include <iosfwd>

class KaReaderObject;

class VEMOTOOLS_API CVemoStandpunktList : public TKaListHeader<CVemoStandpunkt> {
public:
    CVemoStandpunktList();
    CVemoStandpunktList(const CVemoStandpunktList& other);
    CVemoStandpunktList& operator=(const CVemoStandpunktList& other);
    ~CVemoStandpunktList() override;

    // Reads the block of one station record, from the reader's current token (the first of the text form)
    // to the closing brace, which is then the current token, and appends the station. A record that does
    // not hold exactly the text form throws the parser status and appends nothing.
    CVemoStandpunkt* AddStandpunkt(KaReaderObject* reader);

    // One record per station in list order, each on a line of its own under CVemoStandpunkt::FileToken.
    std::ostream& Write(std::ostream& os) const;
};
