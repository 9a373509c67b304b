// The one QApplication of the test program, on the offscreen platform that test_main chooses.

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

class QtApplication : public ::testing::Environment {
public:
    // Qt's own texts in German, as the program shows them without a language module.
    void SetUp() override
    {
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
        if (m_german.load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&m_german);
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&m_german);
        m_application.reset();
    }

private:
    char m_name[16] = "kavemo_test";
    char* m_argv[2] = {m_name, nullptr};
    int m_argc = 1;
    std::unique_ptr<QApplication> m_application;
    QTranslator m_german;
};

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new QtApplication);

} // namespace
