// String table of the language modules the loader tests use.
#include "langres/KaStringTable.h"

#include <iterator>

extern const KaStringEntry kLanguageStrings[] = {
    {1, "Hello"},
    {2, LANG_TEST_WORD},
    {61000, LANG_TEST_NAME},
};
extern const std::size_t kLanguageStringCount = std::size(kLanguageStrings);
