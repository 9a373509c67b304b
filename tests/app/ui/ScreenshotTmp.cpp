// Temporary: screenshots of the pages (not committed).
#include "tests/app/ui/AppRig.h"
#include "app/instrument/KaTheodolit.h"
#include "app/ui/CKaVemoQtServices.h"
#include "app/ui/CPropSheetMain.h"
#include "core/geometry/KaPlaneList.h"
#include "uikit/KaQtPlatform.h"
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>
#include <cstdlib>

// Fills the running program with sample data and saves a picture of each tab of the main sheet,
// page0.png upwards, into the folder named by SHOT_DIR; without that variable the test is skipped.
// The hook must be set before InitInstance, which runs it, and fetches the application through
// GetKaVemoApp because the object is created after the hook. Message box answers are queued before
// OK is clicked.
TEST(ScreenshotTmp, Pages)
{
    if (!std::getenv("SHOT_DIR"))
        GTEST_SKIP();
    KaQtPlatform platform{"KaVemo"};
    apptest::AppRig rig;
    CKaVemoQtServices services;
    services.SetSheetHook([&](CPropSheetMain& sheet) {
        CKaVemoApp& app = *GetKaVemoApp();
        KaPlane wall; wall.SetId(1); wall.SetName(L"Wand Nord"); wall.A() = 1; wall.D() = -10;
        app.GetProject()->GetPlaneList()->Add(wall);
        for (int i = 1; i <= 30; ++i) app.GetProject()->GetPointList()->Add(KaPoint(i, i * 1.5, 20 - i, 0.1 * i));
        app.GetTheodolit()->SetStation(CVemoStandpunkt(L"S1", 100, 200, 50, 1.6));
        app.GetTheodolit()->SetOrientation(KaVemoOrientation(0.3, 1, 0, true));
        sheet.resize(820, 600);
        QTabBar* tabs = sheet.findChild<QTabBar*>();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // Runs the event loop for 200 ms so that the page just chosen is laid out and painted
            // before it is grabbed.
            QTest::qWait(200);
            sheet.grab().save(QString(std::getenv("SHOT_DIR")) + "/page" + QString::number(i) + ".png");
        }
        rig.answers = {kaplat::MessageBox::IdYes, kaplat::MessageBox::IdNo};
        sheet.GetButton(ETSLayoutPropertySheet::ButtonOk)->click();
    });
    CKaVemoApp app(services);
    app.InitInstance();
}
