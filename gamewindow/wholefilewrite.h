#pragma once

#include <QByteArray>
#include <QString>

/// Writes the whole file through a temporary one, so a failed save keeps the old file.
/// Returns false with *error set to the system's reason when it cannot.
bool WriteWholeFile(const QString &fileName, const QByteArray &bytes, QString *error);
