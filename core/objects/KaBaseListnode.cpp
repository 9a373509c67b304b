#include "core/objects/KaBaseListnode.h"

int KaBaseListnode::Compare(const KaBaseListnode*) const
{
    return 1;
}
