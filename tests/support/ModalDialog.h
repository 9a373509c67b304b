#pragma once
// Runs a modal dialog and a test script inside its event loop.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace kasotest {

// Calls open, which runs a dialog modally, and runs the script inside that dialog's loop; a dialog the
// script leaves open is cancelled.
inline void WithModalDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& script)
{
    bool ran = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ran = true;
        script(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer.start(0);
    open();
    EXPECT_TRUE(ran) << "no dialog came up";
}

} // namespace kasotest
