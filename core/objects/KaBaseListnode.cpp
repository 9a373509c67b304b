#include "core/objects/KaBaseListnode.h"

KaBaseListnode::~KaBaseListnode() = default;

int KaBaseListnode::Compare(const KaBaseListnode*) const
{
    return 1;
}
