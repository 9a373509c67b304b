#include "core/geometry/KaIdPairTable.h"

#include "core/geometry/KaIdTokens.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaWriter.h"

#include <optional>
#include <ostream>

namespace {

constexpr int kPairsPerLine = 5;

} // namespace

KaIdPairTable::~KaIdPairTable() = default;

void KaIdPairTable::SortIdPairs()
{
    for (int i = 0; i < Size(); ++i)
        (*this)[i].Sort();
}

int KaIdPairTable::Read(KaReaderObject* reader)
{
    std::optional<unsigned int> first;
    KaReadIdTokens(reader, [this, &first](unsigned int id) {
        if (!first) {
            first = id;
            return;
        }
        Add(KaIdPair(*first, id));
        first.reset();
    });
    return Size();
}

std::ostream& KaIdPairTable::Write(std::ostream& os) const
{
    for (int i = 0; i < Size(); ++i) {
        const KaIdPair& pair = (*this)[i];
        os << s10 << pair.First() << " " << s10 << pair.Second() << "  ";
        if ((i + 1) % kPairsPerLine == 0)
            os << Kaendl;
    }
    return os << Kaendl;
}
