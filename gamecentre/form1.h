#pragma once

#include "centreservices.h"
#include "ktlogin.h"
#include "logindialog.h"
#include "textafterclips.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QSet>

#include <optional>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextEdit;

/// The game centre's window: log in, see who is on line, invite and accept through the list,
/// read the news, and start the game window against the computer or for a game on line.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(CentreServices services, QWidget *parent = nullptr);
    ~TForm1() override;

    /// The centre's own version; news naming another sends the player to the download page.
    static constexpr const char *Version = "1.0";

    /// The logged-in user's code, -1 when disconnected.
    int UserCode = -1;
    /// The logged-in user's name.
    QString UserName;

    /// Logs in through the dialog; after a login, starts the presence cycle and reads the news.
    void mnuconnectClick();
    /// Logs off and returns to the disconnected state, after asking when a game on line that
    /// this centre started still runs.
    void mnudisconnectClick();
    /// A game against the computer with white ("0 0").
    void cmdmicroClick();
    /// A game against the computer with black ("1 0").
    void cmdmicropretasClick();
    /// Shows the news of the site and checks the version.
    void CheckNews();
    /// Brings the list up to date after a ping and starts the games accepted by the others.
    void ktlogPing();
    /// Enter invites, accepts, or answers an accepted game; Delete withdraws a game.
    void lstuserKeyDown(int key);
    /// "Manual" (F1): the manual of both programs.
    void mnumanualClick();
    /// "Sobre": the program, its version, its licence and where its source is.
    void mnusobreClick();

    /// The clock list's last item, which asks for a time control typed by the player.
    static constexpr const char *kTypedTimeControl = "Personalizado: digitar o tempo";

    // The window's controls (public so that tests can press and read them).
    QTabWidget *PageControl1;
    QWidget *paguser;
    QLabel *lbluser;
    QListWidget *lstuser;
    QTextEdit *txtpri;
    QPushButton *cmdconnect;
    QPushButton *cmdsair;
    QPushButton *cmdmicro;
    QPushButton *cmdmicropretas;
    QAction *mnuconnect;
    QAction *mnudisconnect;
    QAction *mnusair;
    QAction *mnumicro;
    QAction *mnumicropretas;
    QAction *mnumanual;
    QAction *mnusobre;

    /// The presence cycle.
    TKTLogin &ktlog() { return m_ktlog; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildPage();
    void BuildMenu();
    QString DefaultCaption() const;
    void OpenDownloadPage();
    /// Starts a game window; `online` for a game on line, which shares the session.
    void StartGame(const QStringList &parameters, bool online);
    /// Whether the session may end: true unless a game on line started here still runs and
    /// the player, asked, keeps the connection.
    bool MayEndSession();
    /// Logs off when connected and shows the disconnected window.
    void Disconnect();
    /// The window as a disconnect leaves it: no user, an empty list, CONECTAR offered.
    void ShowDisconnected();
    /// The server no longer knows the session: the window disconnects and says why.
    void SessionEnded();
    /// Tells the player, by a box (and by speech when no screen reader reads the box), that
    /// a request did not go through.
    void SayFailure(const QString &caption, const QString &text);
    /// Shows a box, and says its text too when no screen reader reads the box.
    void Tell(const QString &caption, const QString &text);
    /// Asks which time control the invitation to `otherName` proposes, the one chosen last
    /// time first (a typed one stays on the list), or kTypedTimeControl to type one, and
    /// remembers the answer; nothing when the player closed the list or typed no valid one.
    std::optional<TimeControl> ChooseTimeControl(const QString &otherName);
    /// kTypedTimeControl: the control the player types; nothing when it is closed, or said
    /// to be invalid.
    std::optional<TimeControl> TypeTimeControl();
    /// Accepts the invitation of `inviting` (Enter on an item in state 1): its game window
    /// starts only once the server took the acceptance; a failure is said, and Enter tries
    /// again.
    void AcceptInvitation(const TUser &inviting);
    /// Makes one change of the list; `startsNow` when the item's game window opens now.
    void ApplyListStep(const struct UserListStep &step, bool startsNow);
    /// Makes the first item current without telling a screen reader, whose focus would read
    /// the name of someone who just arrived over the words that say so.
    void MakeFirstUserCurrentQuietly();
    /// Tells a screen reader which item of the focused list is current.
    void AnnounceCurrentUser();
    /// Names the list by what it holds, so that an empty one says so.
    void NameUserList();
    /// Gives the focus back to the control the player needs when the window has none.
    void FocusWhereNeeded();

    CentreServices m_services;
    TextAfterClips m_afterClips{*m_services.speaker};
    QVector<TUser> m_shownUsers; ///< who the list showed after the last ping
    bool m_listFilled = false;   ///< the first ping of the connection has filled the list
    TKTLoginDialog m_dlglogin;
    TKTLogin m_ktlog;
    QSet<int> m_startedGames; ///< games whose window was started here: never a second one
    /// The time control of the last invitation sent to each user, by user code.
    QHash<int, TimeControl> m_invitedControls;
    bool m_connecting = false;
    QElapsedTimer m_listFocused; ///< since the list last got the focus
    /// How long after the list gets the focus a screen reader is taken to read its item.
    static constexpr int kReadOnArrivalMs = 1000;
};
