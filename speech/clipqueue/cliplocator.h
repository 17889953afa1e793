#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

/// Finds the file of a clip name ("E4.wav", "peão.wav") in a list of folders, in order. In
/// each folder the exact name is tried first, then a name that differs only in letter case
/// (so "la.wav" finds "lA.wav" on a case-sensitive file system). A name without an extension
/// also tries the name with ".wav". Names holding a folder separator are never looked up.
class ClipLocator {
public:
    /// Looks in these folders, in order; an empty text stands for the working folder.
    explicit ClipLocator(QStringList folders);

    /// The queue's folders: the working folder, the program's "sounds" folder, then the
    /// nearest "share/zidodi/clips" above the program's folder (the installed clip set, or the
    /// build tree's copy).
    static ClipLocator ForQueue();
    /// The queue's folders for a program in this folder (none beyond the working folder when
    /// the text is empty).
    static ClipLocator ForQueueOf(const QString &programFolder);
    /// The letter echo's folder: the folder of the program file only.
    static ClipLocator ForProgramFolder();

    /// The path of the clip's file, or an empty text when no folder holds it.
    QString Find(const QString &name) const;

    /// The folders looked in, in order.
    const QStringList &Folders() const { return m_folders; }

private:
    QString FindIn(const QString &folder, const QString &name) const;
    QString FindIgnoringCase(const QString &folder, const QString &name) const;

    /// A folder's file names keyed by their case-folded form, kept until the folder changes.
    struct Listing {
        QDateTime modified;
        QHash<QString, QString> names;
    };

    QStringList m_folders;
    mutable QHash<QString, Listing> m_listings;
};
