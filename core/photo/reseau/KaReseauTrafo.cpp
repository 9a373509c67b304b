/*
 * Binds a 2D transform to an object's id and name by handing the record work to KaTrafo2d. Only
 * the older text form, read by ReadV50, also brings a name.
 */
#include "core/photo/reseau/KaReseauTrafo.h"

#include "core/textio/KaQuotedText.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"
#include "core/util/KaTextCodec.h"

KaReseauTrafo::KaReseauTrafo() = default;

KaReseauTrafo::KaReseauTrafo(const KaTrafo2d& trafo)
    : KaTrafo2d(trafo)
{
}

KaReseauTrafo::KaReseauTrafo(const KaReseauTrafo& other)
    : KaTrafo2d(other)
    , KaObject()
{
}

KaReseauTrafo& KaReseauTrafo::operator=(const KaReseauTrafo& other)
{
    // Only the transform's assignment runs. KaObject's is left out and the id is set by hand, so
    // the target keeps its own name.
    KaTrafo2d::operator=(other);
    SetId(other.GetId());
    return *this;
}

KaReseauTrafo::~KaReseauTrafo() = default;

int KaReseauTrafo::Read(KaReaderObject* reader) { return KaTrafo2d::Read(reader); }

int KaReseauTrafo::ReadV50(KaReaderObject* reader)
{
    KaTrafo2d::ReadV50(reader);
    // The name is taken from the parser's current string, so the transform's record has to be read
    // first.
    SetName(string2wstring(KaDecodeQuotedText(reader->GetStreamParser().GetString())));
    return 1;
}

std::ostream& KaReseauTrafo::Write(std::ostream& os) const { return KaTrafo2d::Write(os); }

bool KaReseauTrafo::ReadV9(CZipWrapper* zip) { return KaTrafo2d::ReadV9(zip); }

bool KaReseauTrafo::WriteV9(CZipWrapper* zip) const { return KaTrafo2d::WriteV9(zip); }
