#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// A real ktchess on an X server of its own (Xvfb), so that keys sent with xdotool reach
/// only its windows. It has its own home folder and speech log, and finds the game web
/// server through ZIDODI_SITE_URL and ZIDODI_GAME_URL. The destructor stops both
/// processes.
class GameWindowProcess {
public:
    /// Starts Xvfb and ktchess with these parameters; `relayIntervalMs` 0 keeps the real
    /// poll period. `chessTxt`, when given, is written to the home folder's chess.txt;
    /// `session`, when given, is the session the centre hands the window.
    GameWindowProcess(const QStringList &parameters, const QString &siteUrl, const QString &gameUrl,
                      int relayIntervalMs, const QByteArray &chessTxt = {},
                      const QString &session = {});
    ~GameWindowProcess();
    GameWindowProcess(const GameWindowProcess &) = delete;
    GameWindowProcess &operator=(const GameWindowProcess &) = delete;

    /// Why the processes did not come up; empty when they did.
    QString Problem() const { return m_problem; }

    /// Presses keys (xdotool key names: "F2", "e", "alt+a", "Return") on the window that
    /// has the focus, after focusing the top window whose title matches `window`.
    void Press(const QStringList &keys, const QString &window = QStringLiteral("^Zidodi"));
    /// Types a text with the text-move entry's keys, one character a key.
    void Type(const QString &text);

    /// Waits for the message box with this title and presses Enter on it (its default
    /// button) until it has gone; false when it never came or never went.
    bool Answer(const QString &boxTitle);
    /// The same with Alt+S, "Sim", for a question that starts on "Não".
    bool AnswerYes(const QString &boxTitle);
    /// Waits until a window whose title matches the regular expression exists.
    bool WaitForWindow(const QString &title, int timeoutMs = 20000) const;
    /// The titles of its windows.
    QStringList WindowTitles() const;
    /// Waits until the clips have been heard one right after another.
    bool WaitToHear(const QString &clips, int timeoutMs = 20000) const;
    /// Waits until a text has been handed to the screen reader.
    bool WaitToHearText(const QString &text, int timeoutMs = 20000) const;
    /// The file its speech log is written to.
    QString SpeechLogPath() const { return m_home.filePath("speech.log"); }
    /// Every clip and text heard so far ("play", "now" and "text" entries).
    QStringList Heard() const;
    /// Waits until ktchess has ended.
    bool WaitForExit(int timeoutMs = 20000);

private:
    /// Waits for the message box with this title and presses `key` on it until it has gone.
    bool PressOnBox(const QString &boxTitle, const QString &key);
    /// Starts a private X server and checks that it takes a client; false after three tries.
    bool StartDisplay();
    /// Stops the X server, if one runs.
    void StopDisplay();
    QString Xdotool(const QStringList &arguments) const;

    QTemporaryDir m_home;
    QProcess m_xvfb;
    QProcess m_window;
    QString m_display;
    QString m_problem;
};

/// Waits up to `timeoutMs`, handling this process's events, until `done` holds.
bool WaitUntil(const std::function<bool()> &done, int timeoutMs);
