#pragma once
// The one window of a kind (a modeless dialog T): made on first use, forgotten as soon as the user closes it
// (it then deletes itself) or it goes with its parent. User-interface thread only.

#include <QDialog>
#include <QObject>

template <class T>
class KaSingleWindow {
public:
    // The window, null while there is none.
    static T* Find() { return Pointer(); }

    // The window; make() builds it when there is none.
    template <class Make>
    static T* Get(Make make)
    {
        if (T* window = Pointer())
            return window;
        T* window = make();
        window->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(window, &QDialog::finished, window, [window] { Forget(window); });
        QObject::connect(window, &QObject::destroyed, [window] { Forget(window); });
        Pointer() = window;
        return window;
    }

    // Deletes the window if there is one.
    static void Close()
    {
        T* window = Pointer();
        Pointer() = nullptr;
        delete static_cast<QDialog*>(window); // the window's own destructor may be private
    }

private:
    static T*& Pointer()
    {
        static T* window = nullptr;
        return window;
    }
    static void Forget(T* window)
    {
        if (Pointer() == window)
            Pointer() = nullptr;
    }
};
