#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

// The protocol's texts are UTF-8 in std::string; the programs hold QString. These convert
// at that edge.

/// A protocol text as a QString.
inline QString QtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

/// A QString as a protocol text.
inline std::string Utf8(const QString &text) {
    return text.toStdString();
}

/// Protocol texts as a QStringList.
inline QStringList QtTexts(const std::vector<std::string> &texts) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string &text : texts)
        list.append(QtText(text));
    return list;
}

/// A QStringList as protocol texts.
inline std::vector<std::string> Utf8Texts(const QStringList &texts) {
    std::vector<std::string> list;
    list.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString &text : texts)
        list.push_back(Utf8(text));
    return list;
}
