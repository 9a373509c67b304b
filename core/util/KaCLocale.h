#pragma once
// Scope guard that switches the C runtime locale of the calling thread and restores it when it ends.

#include "core/KasoExport.h"

#include <clocale>
#include <locale.h>
#include <memory>
#include <type_traits>

class KASO_API KaCLocale {
public:
    // Switches the given category of the calling thread's locale to the named locale; every other category
    // stays as it was. An unknown category or locale name changes nothing.
    explicit KaCLocale(int category = LC_ALL, const char* locale = "C");
    // A copy restores the same saved locale when it is destroyed.
    KaCLocale(const KaCLocale& other) = default;
    KaCLocale& operator=(const KaCLocale& other) = default;
    virtual ~KaCLocale();

    using LocaleRef = std::shared_ptr<std::remove_pointer_t<locale_t>>;

private:
    locale_t m_saved;
    // Keeps the saved locale alive when another guard on this thread installed it.
    LocaleRef m_savedOwner;
    LocaleRef m_installed;
};
