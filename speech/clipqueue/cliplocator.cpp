#include "cliplocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The form two names share when they differ only in case or in Unicode composition
// ("peão" typed precomposed or with a combining tilde).
QString Folded(const QString &name) {
    return name.normalized(QString::NormalizationForm_C).toCaseFolded();
}

QString ProgramFolder() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

// The clip set of an installed program lies in <prefix>/share/zidodi/clips beside its bin/
// folder; a build tree keeps a copy in <build>/share/zidodi/clips, above every program and test
// it builds. The nearest such folder above the program's own folder is the one used.
QString SharedClipFolder(const QString &programFolder) {
    QDir dir(programFolder);
    while (dir.cdUp()) {
        const QString clips = dir.filePath(QStringLiteral("share/zidodi/clips"));
        if (QFileInfo(clips).isDir())
            return clips;
    }
    return {};
}

} // namespace

ClipLocator::ClipLocator(QStringList folders) : m_folders(std::move(folders)) {}

ClipLocator ClipLocator::ForQueue() {
    return ForQueueOf(ProgramFolder());
}

ClipLocator ClipLocator::ForQueueOf(const QString &program) {
    QStringList folders{QString()};
    if (program.isEmpty())
        return ClipLocator(folders);
    folders << program + QStringLiteral("/sounds");
    const QString shared = SharedClipFolder(program);
    if (!shared.isEmpty())
        folders << shared;
    return ClipLocator(folders);
}

ClipLocator ClipLocator::ForProgramFolder() {
    const QString program = ProgramFolder();
    return ClipLocator(program.isEmpty() ? QStringList() : QStringList{program});
}

QString ClipLocator::Find(const QString &name) const {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    const bool withoutExtension = QFileInfo(name).suffix().isEmpty();
    for (const QString &folder : m_folders) {
        QString path = FindIn(folder, name);
        if (path.isEmpty() && withoutExtension)
            path = FindIn(folder, name + QStringLiteral(".wav"));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString ClipLocator::FindIn(const QString &folder, const QString &name) const {
    const QString path = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
    const QFileInfo exact(path);
    if (exact.isFile())
        return path;
    return FindIgnoringCase(folder, name);
}

QString ClipLocator::FindIgnoringCase(const QString &folder, const QString &name) const {
    const QString dirPath = folder.isEmpty() ? QDir::currentPath() : folder;
    const QFileInfo dirInfo(dirPath);
    if (!dirInfo.isDir())
        return {};
    Listing &listing = m_listings[dirInfo.absoluteFilePath()];
    const QDateTime modified = dirInfo.lastModified();
    if (listing.names.isEmpty() || listing.modified != modified) {
        listing.modified = modified;
        listing.names.clear();
        const QStringList files = QDir(dirPath).entryList(QDir::Files);
        for (const QString &file : files)
            listing.names.insert(Folded(file), file);
    }
    const auto found = listing.names.constFind(Folded(name));
    if (found == listing.names.constEnd())
        return {};
    return folder.isEmpty() ? *found : folder + QLatin1Char('/') + *found;
}
