// The entry point of a language module: its string table, defined by the module's table source.
#include "langres/KaStringTable.h"

extern const KaStringEntry kLanguageStrings[];
extern const std::size_t kLanguageStringCount;

extern "C" __attribute__((visibility("default"))) const KaStringEntry* KaLanguageStrings(std::size_t* count)
{
    if (count)
        *count = kLanguageStringCount;
    return kLanguageStrings;
}
