#include "vemotools/CVemoStandpunktList.h"

#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"
#include "core/textio/KaWriter.h"

#include <memory>
#include <ostream>

CVemoStandpunktList::CVemoStandpunktList() = default;

CVemoStandpunktList::CVemoStandpunktList(const CVemoStandpunktList& other) = default;

CVemoStandpunktList& CVemoStandpunktList::operator=(const CVemoStandpunktList& other) = default;

CVemoStandpunktList::~CVemoStandpunktList() = default;

CVemoStandpunkt* CVemoStandpunktList::AddStandpunkt(KaReaderObject* reader)
{
    auto station = std::make_unique<CVemoStandpunkt>();
    station->Read(reader);
    reader->GetStreamParser().GetParser().GetToken(KaTokBlockClose);
    return Add(station.release());
}

std::ostream& CVemoStandpunktList::Write(std::ostream& os) const
{
    for (const CVemoStandpunkt* station = First(); station; station = station->NextConst()) {
        os << CVemoStandpunkt::FileToken << ' ' << KaBeginBlock;
        station->Write(os) << KaEndBlock << '\n';
    }
    return os;
}
