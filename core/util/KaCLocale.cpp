#include "KaCLocale.h"

namespace {

// The locale that a guard on this thread installed last and that has not been restored away since.
thread_local KaCLocale::LocaleRef tInstalled;

int MaskOf(int category)
{
    switch (category) {
    case LC_ALL:
        return LC_ALL_MASK;
    case LC_CTYPE:
        return LC_CTYPE_MASK;
    case LC_NUMERIC:
        return LC_NUMERIC_MASK;
    case LC_TIME:
        return LC_TIME_MASK;
    case LC_COLLATE:
        return LC_COLLATE_MASK;
    case LC_MONETARY:
        return LC_MONETARY_MASK;
    case LC_MESSAGES:
        return LC_MESSAGES_MASK;
    default:
        return 0;
    }
}

} // namespace

KaCLocale::KaCLocale(int category, const char* locale)
    : m_saved(uselocale(nullptr))
{
    if (tInstalled && tInstalled.get() == m_saved)
        m_savedOwner = tInstalled;

    const int mask = MaskOf(category);
    if (mask == 0 || locale == nullptr)
        return;
    // A switch of every category needs no base; glibc would not free it when the result is "C".
    locale_t base = nullptr;
    if (mask != LC_ALL_MASK && (base = duplocale(m_saved)) == nullptr)
        return;
    locale_t switched = newlocale(mask, locale, base);
    if (switched == nullptr) {
        if (base != nullptr)
            freelocale(base);
        return;
    }
    m_installed = LocaleRef(switched, freelocale);
    uselocale(switched);
    tInstalled = m_installed;
}

KaCLocale::~KaCLocale()
{
    uselocale(m_saved);
    tInstalled = m_savedOwner;
}
