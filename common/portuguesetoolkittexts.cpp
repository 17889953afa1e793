/*
 * Loads Qt's Brazilian Portuguese base translation from Qt's installed translations and installs
 * it on the application.
 */
#include "portuguesetoolkittexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallPortugueseToolkitTexts(QCoreApplication &application) {
    // Parented to the application, so an installed translator lives as long as it does; a failed
    // load deletes it at once.
    auto *translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_pt_BR"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
