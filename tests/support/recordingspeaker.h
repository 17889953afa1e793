#pragma once

#include "speaker.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>

/// Everything a program says, one line per call: "say 0 clips" (protected), "say 1 clips"
/// (interruptible), "now clip", "text words"; and how the speaker answers.
struct SpeechRecord {
    QStringList lines;
    QStringList echoes;   ///< every letter echoed, in order
    QList<double> tempos; ///< every speech tempo set, in order
    /// Run pending events inside every Say, as the real clip queue does while it waits for
    /// its clips.
    bool processEventsWhileSaying = false;
    /// What the speaker answers when asked whether clips are still sounding.
    bool sounding = false;
    /// Every clip said keeps sounding (`sounding` turns on) until the test ends it.
    bool clipsLast = false;

    /// The clip sequences said, in order, without their kind.
    QStringList Said() const { return LinesOf("say ", 6); }
    /// Whether the `index`th clip sequence said was interruptible.
    bool Interruptible(qsizetype index) const {
        qsizetype found = -1;
        for (const QString &line : lines)
            if (line.startsWith(QLatin1String("say ")) && ++found == index)
                return line.startsWith(QLatin1String("say 1 "));
        return false;
    }
    /// The texts handed to the screen reader, in order.
    QStringList Texts() const { return LinesOf("text ", 5); }
    /// The lines that start with `start`, without their first `cut` characters.
    QStringList LinesOf(const char *start, int cut) const {
        QStringList found;
        for (const QString &line : lines)
            if (line.startsWith(QLatin1String(start)))
                found.append(line.mid(cut));
        return found;
    }
};

/// Writes everything it is asked to say into a SpeechRecord.
class RecordingSpeaker : public Speaker {
public:
    /// A speaker writing into its own `record`.
    RecordingSpeaker() : m_record(record) {}
    /// A speaker writing into `log`, which outlives it.
    explicit RecordingSpeaker(SpeechRecord &log) : m_record(log) {}
    RecordingSpeaker(const RecordingSpeaker &) = delete;
    RecordingSpeaker &operator=(const RecordingSpeaker &) = delete;

    void Say(const QString &clips, bool interruptible) override {
        m_record.lines.append(QStringLiteral("say %1 %2").arg(interruptible).arg(clips));
        m_record.sounding = m_record.sounding || m_record.clipsLast;
        if (m_record.processEventsWhileSaying)
            QCoreApplication::processEvents();
    }
    void SayNow(const QString &clip) override {
        m_record.lines.append("now " + clip);
        m_record.sounding = m_record.sounding || m_record.clipsLast;
    }
    void SayText(const QString &text) override { m_record.lines.append("text " + text); }
    bool Sounding() const override { return m_record.sounding; }

    /// The clip sequences said, in order.
    QStringList Clips() const { return m_record.Said(); }
    /// The last clip sequence said, or an empty text.
    QString Last() const { return Clips().value(Clips().size() - 1); }
    /// Whether the last clip sequence said was interruptible.
    bool LastInterruptible() const { return m_record.Interruptible(Clips().size() - 1); }
    /// Whether the `index`th clip sequence said was interruptible.
    bool Interruptible(qsizetype index) const { return m_record.Interruptible(index); }
    /// The texts handed to the screen reader.
    QStringList Texts() const { return m_record.Texts(); }
    /// Forgets what was said.
    void Clear() { m_record.lines.clear(); }

    SpeechRecord record; ///< the own record; unused when another was given

private:
    SpeechRecord &m_record;
};
