#pragma once
// The lines of the instrument's message window as the tests read them.

#include "app/ui/instrument/CDlgTheodolitMessage.h"
#include "tests/support/WaitUntil.h"

#include <QListWidget>
#include <QStringList>
#include <QTest>

namespace apptest {

inline QStringList MessageLines()
{
    QStringList lines;
    if (CDlgTheodolitMessage* window = CDlgTheodolitMessage::FindInstance()) {
        for (int i = 0; i < window->List()->count(); ++i)
            lines << window->List()->item(i)->text();
    }
    return lines;
}

// The first message line from index from on that holds part, once it is there; empty when none comes within
// the patience.
inline QString WaitForLine(const QString& part, int from = 0)
{
    QString found;
    (void)QTest::qWaitFor(
        [&] {
            const QStringList lines = MessageLines();
            for (int i = from; i < lines.size() && found.isEmpty(); ++i) {
                if (lines[i].contains(part))
                    found = lines[i];
            }
            return !found.isEmpty();
        },
        testsupport::kPatienceMs);
    return found;
}

} // namespace apptest
