// A language module of the plug-in for its tests: two texts of its own, the others stay German.
#include "langres/KaStringTable.h"

#include <iterator>

extern const KaStringEntry kLanguageStrings[] = {
    {9002, "KavCommands"},
    {9004, "Pick a point: "},
    {61000, "Pruef"},
};
extern const std::size_t kLanguageStringCount = std::size(kLanguageStrings);
