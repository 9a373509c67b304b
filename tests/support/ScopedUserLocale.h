#pragma once
// Makes a locale the one the user runs the program under, as Qt sees it (the default QLocale, which is the
// system's unless set), for the object's life; the previous default is back afterwards.

#include <QLocale>

namespace kasotest {

class ScopedUserLocale {
public:
    explicit ScopedUserLocale(const QLocale& locale) : m_previous(QLocale()) { QLocale::setDefault(locale); }
    ~ScopedUserLocale() { QLocale::setDefault(m_previous); }
    ScopedUserLocale(const ScopedUserLocale&) = delete;
    ScopedUserLocale& operator=(const ScopedUserLocale&) = delete;

private:
    QLocale m_previous;
};

// The two locales the typing tests run under.
inline QLocale GermanUser()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

inline QLocale CUser()
{
    return QLocale::c();
}

} // namespace kasotest
