#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

/// The whole case file `file` in tests/data; an empty object when it is missing.
inline QJsonObject CaseFile(const char *file) {
    QFile cases(QStringLiteral(CASE_FILES "/") + QLatin1String(file));
    if (!cases.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(cases.readAll()).object();
}

/// The list `list` of the case file `file` in tests/data, the cases the page's tests run too.
/// A missing file or list gives no cases, which the tests take as a failure.
inline QJsonArray CaseList(const char *file, const char *list) {
    return CaseFile(file)[QLatin1String(list)].toArray();
}

/// A case's name for a failure message: the case itself, in JSON.
inline std::string CaseText(const QJsonValue &value) {
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
}
