/*
 * Echoes one typed character: EchoCharacter filters it, prefers a clip file the locator finds and
 * falls back to the built-in resource; Start decodes through the cache, notes any echo it cuts,
 * and plays.
 */
#include "letterecho.h"

#include "wavefiles.h"

namespace {

const QString kEchoed = QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVXWYZ ");

} // namespace

LetterEcho::LetterEcho(std::unique_ptr<AudioOutput> output, ClipLocator locator, SpeechLog &log)
    : m_output(std::move(output)), m_locator(std::move(locator)), m_log(log) {}

bool LetterEcho::EchoCharacter(const QString &name) {
    // Only the last character is checked, case-folded, so an empty name or one ending in any other
    // character returns false before any lookup.
    if (name.isEmpty() || !kEchoed.contains(name.back().toUpper()))
        return false;
    // The blank maps to "lesp", so "l " looks for "lesp.wav" and then ":/letters/LESP".
    const QString clipName = name.back() == QLatin1Char(' ') ? QStringLiteral("lesp") : name;
    const QString path = m_locator.Find(clipName + QStringLiteral(".wav"));
    if (!path.isEmpty() && Start(path, clipName))
        return true;
    return Start(QStringLiteral(":/letters/") + clipName.toUpper(), clipName);
}

bool LetterEcho::Start(const QString &path, const QString &name) {
    WaveClip clip;
    QString error;
    if (m_cache.Read(path, clip, error) != WaveOk) {
        // A missing built-in letter is ignored silently; a broken file is worth a line.
        if (!path.startsWith(QLatin1Char(':')))
            m_log.Write(QStringLiteral("bad"), name + QStringLiteral(": ") + error);
        return false;
    }
    // Reached only after the new clip decoded, so an unreadable file leaves the earlier echo
    // sounding and not logged as cut.
    if (m_output->Sounding())
        m_log.Write(QStringLiteral("cut"), m_current);
    if (!m_output->Load(clip, error)) {
        m_log.Write(QStringLiteral("bad"), name + QStringLiteral(": ") + error);
        return false;
    }
    m_output->Play();
    m_current = name;
    m_log.Write(QStringLiteral("echo"), name);
    return true;
}
