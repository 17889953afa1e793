/*
 * Saves bytes via QSaveFile; a failed open, short write or commit returns false with the file's
 * error text.
 */
#include "wholefilewrite.h"

#include <QSaveFile>

bool WriteWholeFile(const QString &fileName, const QByteArray &bytes, QString *error) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
