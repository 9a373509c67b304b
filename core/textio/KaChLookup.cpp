#include "core/textio/KaChLookup.h"

void KaChLookup::SetFlags(const char* characters, std::int32_t flags)
{
    for (; characters && *characters; ++characters)
        SetFlags(*characters, flags);
}

void KaChLookup::ClearFlags(const char* characters, std::int32_t flags)
{
    for (; characters && *characters; ++characters)
        ClearFlags(*characters, flags);
}
