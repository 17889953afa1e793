#pragma once

class QCoreApplication;

/// Loads Qt's own Brazilian Portuguese texts (file dialogs, message box buttons), whatever
/// the system's language, since both programs speak Portuguese only. Returns false, leaving
/// Qt's English texts, when the translation files are not installed.
bool InstallPortugueseToolkitTexts(QCoreApplication &application);
