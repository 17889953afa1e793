#pragma once

#include <QFile>
#include <QString>

/// A record of what the player heard, for tests and for a sighted helper. When the
/// environment variable ZIDODI_SPEECH_LOG names a file, every event is appended to it as one
/// UTF-8 line of three parts separated by single blanks:
///
///     <milliseconds since the program started> <kind> <name>
///
/// The name is the rest of the line and may hold blanks. The kinds:
///     play     a clip of the queue started; the name is the clip name as said ("E4.wav")
///     now      a clip said at once (SayNow) started
///     echo     a letter echo started; the name is the echo name ("lA", "lesp")
///     cut      a clip (queue, SayNow or echo) was stopped while it still sounded
///     missing  a clip name that no folder holds, skipped
///     bad      a clip file that could not be played, skipped: the name, ": ", the reason
///     text     a text handed to the screen reader (line breaks become blanks)
///     clock    the wall-clock time when the line was written, in milliseconds since 1970
///              (UTC); the process's log starts with one, so that a tool can set the
///              program's times beside those of other programs. Nothing is heard.
/// Lines are written whole with one system call, so several programs may share one file.
class SpeechLog {
public:
    /// A log appending to path; an empty path (or a file that cannot be opened) writes nothing.
    explicit SpeechLog(const QString &path);

    /// The process's log, named by ZIDODI_SPEECH_LOG when first asked for.
    static SpeechLog &Process();

    /// Appends one line of the given kind.
    void Write(const QString &kind, const QString &name);

    /// Appends a "clock" line: the program time and the wall-clock time, read together.
    void WriteClock();

    /// Whether lines go anywhere.
    bool IsOn() const { return m_file.isOpen(); }

private:
    QFile m_file;
};
