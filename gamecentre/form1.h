#pragma once

#include "centreservices.h"
#include "centresession.h"
#include "logindialog.h"
#include "textafterclips.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextEdit;

/// The game centre's window: log in, see who is on line, invite and accept through the list,
/// read the news, and start the game window against the computer or for a game on line. The
/// window shows its CentreSession and asks the player what the session needs to know.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(CentreServices services, QWidget *parent = nullptr);
    ~TForm1() override;

    /// Logs in through the dialog; after a login, the list and the news are shown.
    void mnuconnectClick();
    /// Logs off and returns to the disconnected state, after asking when a game on line that
    /// this centre started still runs.
    void mnudisconnectClick();
    /// A game against the computer with white ("0 0").
    void cmdmicroClick();
    /// A game against the computer with black ("1 0").
    void cmdmicropretasClick();
    /// "Exercícios": puzzles in the game window, with or without a login.
    void cmdexerciciosClick();
    /// Enter invites, accepts, or answers an accepted game; Delete withdraws a game.
    void lstuserKeyDown(int key);
    /// "Minhas partidas" (Ctrl+M): the first page of the player's finished games.
    void mnupartidasClick();
    /// Enter opens the game in a game window; PageDown on the last item reads the next page,
    /// PageUp on the first the page before.
    void lsthistoryKeyDown(int key);
    /// "Novo desafio" (Ctrl+D): offers anyone on line a game, with the time control and the
    /// rating chosen as for an invitation.
    void mnunovodesafioClick();
    /// "Retirar desafio" (Ctrl+R): withdraws the player's open challenge.
    void mnuretirardesafioClick();
    /// "Desafios abertos" (Ctrl+L): focuses the list of the others' challenges.
    void mnudesafiosClick();
    /// Enter accepts the challenge under the cursor.
    void lstdesafiosKeyDown(int key);
    /// "Partidas em andamento": lists the games being played, the player's own first.
    void mnuandamentoClick();
    /// "Classificação" (Ctrl+T): asks for a speed class, then shows the first page of its
    /// ranking.
    void mnuclassificacaoClick();
    /// PageDown on the ranking's last item reads its next page, PageUp on the first the page
    /// before.
    void lstrankingKeyDown(int key);
    /// Ctrl+I on the list of users: says the current user's rating.
    void SayUserRating();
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
    QLabel *lblhistory;
    QListWidget *lsthistory;
    QLabel *lbldesafios;
    QListWidget *lstdesafios;
    QLabel *lblandamento;
    QListWidget *lstandamento;
    QLabel *lblranking;
    QListWidget *lstranking;
    QPushButton *cmdconnect;
    QPushButton *cmdsair;
    QPushButton *cmdmicro;
    QPushButton *cmdexercicios;
    QPushButton *cmdmicropretas;
    QAction *mnuconnect;
    QAction *mnudisconnect;
    QAction *mnusair;
    QAction *mnumicro;
    QAction *mnumicropretas;
    QAction *mnupartidas;
    QAction *mnunovodesafio;
    QAction *mnuretirardesafio;
    QAction *mnudesafios;
    QAction *mnuandamento;
    QAction *mnuprivada;
    QAction *mnuclassificacao;
    QAction *mnumanual;
    QAction *mnusobre;

    /// The connection the window shows.
    CentreSession &Session() { return m_session; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildPage();
    void BuildMenu();
    QString DefaultCaption() const;
    /// Whether the session may end: true unless a game on line started here still runs and
    /// the player, asked, keeps the connection.
    bool MayEndSession();
    /// The window as the first ping after a login leaves it: DESCONECTAR offered, the list
    /// focused.
    void ShowConnected();
    /// Shows the news of the site.
    void ShowNews(const QString &news);
    /// The window as a disconnect leaves it: no user, an empty list, CONECTAR offered.
    void ShowDisconnected();
    /// Makes the list show what a ping found, says who came and went, and keeps the item
    /// the player was on.
    void ShowList(const QVector<UserListStep> &steps, const QString &comings);
    /// Makes the list of challenges show `items`, keeping the player's place, and says `news`.
    void ShowChallenges(const QStringList &items, const QString &news);
    /// Names the list of challenges by what it holds, so that an empty one says so.
    void NameChallengeList();
    /// Shows a page of the player's games in the list of games, says `heading` and focuses
    /// its first game.
    void ShowHistory(const QString &heading, const QStringList &items);
    /// Shows the games being played in their list, says `heading` and focuses the first.
    void ShowLiveGames(const QString &heading, const QStringList &items);
    /// Shows `items` in `list` under `label`, both named by `heading`, says `heading` and
    /// focuses the first item.
    void ShowGames(QLabel &label, QListWidget &list, const QString &heading,
                   const QStringList &items);
    /// Shows a page of a class's ranking in its list, says `heading` and focuses its first
    /// player.
    void ShowRanking(const QString &heading, const QStringList &items);
    /// Gives each user's item the words of their rating, read by a screen reader with the
    /// item, never on its own.
    void DescribeUserRatings();
    /// What a list that asks the player says of the item they move to: the item, unless a
    /// screen reader reads it.
    std::function<void(const QString &)> SayChoice();
    /// Shows a box, and says its text too when no screen reader reads the box.
    void Tell(const QString &caption, const QString &text);
    /// Asks a Sim/Não question, said with the keys that answer it when no screen reader
    /// reads the box; true for "Sim".
    bool Ask(const QString &caption, const QString &text, StartsOn startsOn);
    /// Asks, under `title`, which time control the invitation or challenge proposes, the one chosen
    /// last time first (a typed one stays on the list), or kTypedTimeControl to type one, and
    /// remembers the answer; nothing when the player closed the list or typed no valid one.
    std::optional<TimeControl> ChooseTimeControl(const QString &title);
    /// Asks, under `title`, whether the game with a clock is rated ("valendo rating") or
    /// casual, the last answer first (casual the first time), and remembers the answer;
    /// nothing when the player closed the list.
    std::optional<bool> ChooseRated(const QString &title);
    /// Whether the player's invitations are to private games, as the player's settings keep
    /// it ("privada").
    bool InvitesPrivate() const;
    /// The setting that keeps whether invitations are to private games.
    static constexpr const char *kPrivateSetting = "privada";
    /// kTypedTimeControl: the control the player types; nothing when it is closed, or said
    /// to be invalid.
    std::optional<TimeControl> TypeTimeControl();
    /// Makes one change of the list.
    void ApplyListStep(const UserListStep &step);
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
    TKTLoginDialog m_dlglogin;
    CentreSession m_session;
    QElapsedTimer m_listFocused; ///< since the list last got the focus
    /// How long after the list gets the focus a screen reader is taken to read its item.
    static constexpr int kReadOnArrivalMs = 1000;
};
