#pragma once
// Reads a number the way a user types it into a field. The text is a number only when all of it is one,
// blanks around it and the field's unit at its end aside. The decimal mark and the digit groups are those of
// the locale: under German "1,5", "1.234,5" and "5.432.100,25" are read as a German user means them, under
// English or "C" "1.5" and "5,432,100.25". A single point or comma between digits is a decimal mark under
// every locale, so "1.5" (the way the program shows numbers) reads back as 1.5 whatever the locale, and
// "1,5" as 1.5. Any other text is no number.

#include "uikit/UiKitExport.h"

#include <QLocale>
#include <QString>

#include <optional>

class UIKIT_API KaTypedNumber {
public:
    // The finite number that text is, with unit allowed at its end (with or without its brackets: "[m]" also
    // takes "m"); nothing when text is no number.
    static std::optional<double> Read(const QString& text, const QLocale& locale, const QString& unit);
    // The unit of a printf format: what follows its conversion, trimmed ("%.3f m" gives "m", "%.5f [m]" gives
    // "[m]", "%.3f" nothing).
    static QString UnitOf(const wchar_t* format);
};
