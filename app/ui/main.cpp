// KaVemo: the measuring program. Its application object runs the main sheet; no message loop follows it.
#include "app/ui/sheet/CKaVemoApp.h"
#include "app/ui/sheet/CKaVemoQtServices.h"
#include "uikit/KaQtPlatform.h"

#include <QApplication>

#include <clocale>
#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    try {
        QApplication application(argc, argv);
        // Qt takes the user's locale; numbers in files and texts keep a decimal point.
        std::setlocale(LC_NUMERIC, "C");
        QApplication::setApplicationName(QString::fromUtf8("KaVemo"));
        KaQtPlatform platform("KaVemo");
        CKaVemoQtServices services;
        CKaVemoApp app(services);
        app.InitInstance();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "KaVemo: " << e.what() << '\n';
        return 1;
    }
}
