#pragma once

#include "chessdialog.h"
#include "spectatorsession.h"

#include <QMainWindow>
#include <QTimer>
#include <memory>

class ChessBoardView;
class QLabel;
class QPlainTextEdit;
class QStatusBar;

/// The game window of a spectator: the spoken board of a game two others play, with its
/// cursor and queries, both clocks and the move list, read only. It turns keys into the
/// board's queries and says, for every key or click that would play, that the spectator may
/// not; everything it shows and says comes from its SpectatorSession.
class SpectatorWindow : public QMainWindow {
    Q_OBJECT
    // Owned here; declared first so that it outlives the widgets that show it.
    std::unique_ptr<TChess> m_board;

public:
    /// A window watching the game its command line ("assistir", the game, the names) names,
    /// from about a second after it is created, as the player's window starts its game.
    explicit SpectatorWindow(GameWindowServices services, QWidget *parent = nullptr);
    ~SpectatorWindow() override;

    TChess &Board() { return *m_board; }
    SpectatorSession &Session() { return m_session; }
    /// Handles one key as the board's view received it.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    /// Starts watching the game: the start timer calls it once.
    void StartWatching();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ShowMove(Square from, Square to);
    void ShowClock();
    void RefreshTitle();
    /// Says that a spectator may not play.
    void Refuse();

    GameWindowServices m_services;
    ChessBoardView *m_view = nullptr;
    QLabel *m_clockLabel = nullptr;
    QPlainTextEdit *m_moves = nullptr;
    QStatusBar *m_status = nullptr;
    SpectatorSession m_session;
    QTimer m_clockTimer;
    QTimer m_startTimer;
    QString m_caption;
};
