/*
 * Keeps at most one Qt translation installed and looks up button texts through it.
 */
#include "uikit/KaQtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator>& Installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

} // namespace

bool KaQtTranslations::Install(const QString& language)
{
    // The old translation goes before the new one is loaded, so a failed load leaves Qt's texts in
    // English.
    if (Installed()) {
        QCoreApplication::removeTranslator(Installed().get());
        Installed().reset();
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    // Qt does not take ownership of an installed translator, so it is kept here as long as it is
    // in force.
    Installed() = std::move(translator);
    return true;
}

QString KaQtTranslations::ButtonText(const char* english)
{
    // The context in which Qt translates the texts of its standard buttons.
    return QCoreApplication::translate("QPlatformTheme", english);
}
