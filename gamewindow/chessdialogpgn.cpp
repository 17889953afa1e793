// Games other chess programs read: exporting and importing PGN files, and copying and
// pasting the position as FEN through the clipboard.
#include "chessdialog.h"

#include "boardgame.h"
#include "fen.h"
#include "pgnreader.h"
#include "pgnwriter.h"
#include "wholefilewrite.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>

namespace {

const QString PgnFilter = QStringLiteral("Partidas PGN (*.pgn *.PGN)");
const QString OwnPgnName = QStringLiteral("Você");

/// The game's start date as PGN writes dates ("2026.12.13"), from the board's header entry
/// ("13/12/2026 10:00:00"); today when the header holds none.
std::string PgnDate(const QList<MoveLogEntry> &log) {
    QDate date;
    if (!log.isEmpty() && log.front().tag == HeaderTag)
        date =
            QDateTime::fromString(log.front().text, QStringLiteral("dd/MM/yyyy hh:mm:ss")).date();
    if (!date.isValid())
        date = QDate::currentDate();
    return date.toString(QStringLiteral("yyyy.MM.dd")).toStdString();
}

} // namespace

void Tfrmchessdialog::mnuexportpgnClick() {
    // Beside the game file, under its name, when the game has one.
    const QFileInfo saved(gameFileName);
    const QString initial = gameFileName.isEmpty()
                                ? QString()
                                : saved.dir().filePath(saved.completeBaseName() + ".pgn");
    const QString name =
        m_services.dialogs->SaveFileName(this, initial, PgnFilter, QStringLiteral("pgn"));
    if (name.isEmpty())
        return;

    PgnGame game = GameOnBoard(xad);
    const std::string own = (ownName.isEmpty() ? OwnPgnName : ownName).toStdString();
    const std::string opponent = opponentName.toStdString();
    game.tags = {{"Event", gameMode == StartParameters::OnlineGame ? "Partida pela internet"
                                                                   : "Partida do Zidodi"},
                 {"Date", PgnDate(xad.MoveLog())},
                 {"White", xad.PlayBlack() ? opponent : own},
                 {"Black", xad.PlayBlack() ? own : opponent}};
    // The board times every move it records; the game read back from its history is the
    // last stretch of those moves.
    const QList<qint64> &times = xad.MoveTimes();
    const qsizetype skipped = times.size() - static_cast<qsizetype>(game.moves.size());
    if (skipped >= 0)
        for (std::size_t i = 0; i < game.moves.size(); ++i)
            game.moves[i].millis = times[skipped + static_cast<qsizetype>(i)];

    std::string error;
    const std::optional<std::string> text = FormatPgn(game, &error);
    QString writeError = QString::fromStdString(error);
    if (!text || !WriteWholeFile(name, QByteArray::fromStdString(*text), &writeError)) {
        ReportFileError(QStringLiteral("Não foi possível exportar a partida para %1: %2")
                            .arg(name, writeError));
        return;
    }
    // The player chose the file in a dialog that is gone: the words say where it went.
    const QFileInfo written(name);
    xad.Speech().SayText(
        QStringLiteral("Partida exportada no arquivo %1, na pasta %2")
            .arg(written.fileName(), QDir::toNativeSeparators(written.absolutePath())));
}

void Tfrmchessdialog::mnuimportpgnClick() {
    if (!MayRun(WindowCommand::ImportPgn))
        return;
    const QString name = m_services.dialogs->OpenFileName(this, QString(), PgnFilter);
    if (name.isEmpty())
        return;
    std::string error;
    const std::optional<PgnGame> game = ReadPgnFile(name, &error);
    if (!game) {
        ReportFileError(QStringLiteral("Não foi possível importar %1: %2")
                            .arg(name, QString::fromStdString(error)));
        return;
    }
    OpenPgnGame(*game);
    // The board no longer shows the game of the file saved to: the next save asks for a name.
    gameFileName.clear();
    Memo1->setPlainText(xad.PartidaTexto().join(QLatin1Char('\n')));
    lastMoveTick = m_services.ticks->Now();
    RefreshTitle();
    // The replay is silent: the player learns in words that the game came in, and how long.
    SayTextAfterClips(QStringLiteral("Partida importada, %1 lances").arg(game->moves.size()));
}

void Tfrmchessdialog::OpenPgnGame(const PgnGame &game) {
    // The player keeps their colour unless the game names them as one of its players.
    const std::string own = (ownName.isEmpty() ? OwnPgnName : ownName).toStdString();
    bool playerBlack = xad.PlayBlack();
    if (game.Tag("White") == own)
        playerBlack = false;
    else if (game.Tag("Black") == own)
        playerBlack = true;

    const bool muted = TChess::SpeechMuted();
    const bool autoPlay = xad.AutoPlay();
    TChess::SetSpeechMuted(true);
    xad.SetAutoPlay(false);
    // The engine must play neither side of the replay; ComputerReply decides after it.
    xad.SetComputerPlaysWhite(false);
    xad.SetComputerPlaysBlack(false);
    m_replaying = true;
    xad.SetPlayBlack(playerBlack);
    BoardState start;
    start.position = TChessBrd::InitialPosition;
    StartFromState(game.start.value_or(start));
    // Each pawn becomes the piece the file names; the board's own choice comes back after.
    const char promotionPiece = xad.PromotionPiece();
    QList<qint64> times;
    for (const PgnMove &played : game.moves) {
        if (played.move.promotion)
            xad.SetPromotionPiece(played.move.promotion);
        xad.MakeMove(played.move.from, played.move.to);
        times.append(played.millis.value_or(0));
    }
    xad.SetPromotionPiece(promotionPiece);
    EndReplay();
    xad.SetMoveTimes(times);
    xad.SetAutoPlay(autoPlay);
    TChess::SetSpeechMuted(muted);
    if (!muted)
        xad.Speech().Say(playerBlack ? QStringLiteral("vocepretas.wav")
                                     : QStringLiteral("vocebrancas.wav"),
                         true);
    xad.ComputerReply();
}

void Tfrmchessdialog::StartFromState(const BoardState &state) {
    // StartFromPosition guesses castling from the placement and starts at move 1; the state
    // read from a file or the clipboard says exactly what they are.
    const bool autoPlay = xad.AutoPlay();
    xad.SetAutoPlay(false);
    xad.SetComputerPlaysWhite(false);
    xad.SetComputerPlaysBlack(false);
    xad.StartFromPosition(state.position, state.whiteToMove);
    xad.SetState(state);
    xad.SetAutoPlay(autoPlay);
    xad.ComputerReply();
}

void Tfrmchessdialog::mnucopyfenClick() {
    QGuiApplication::clipboard()->setText(QString::fromStdString(FormatFen(xad.State())));
    xad.Speech().SayText(QStringLiteral("Posição copiada"));
}

void Tfrmchessdialog::mnupastefenClick() {
    if (!MayRun(WindowCommand::PasteFen))
        return;
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    std::string error;
    const std::optional<BoardState> state =
        text.size() > 200 ? std::nullopt : ParseFen(text.toStdString(), &error);
    if (!state) {
        xad.Speech().SayText(QStringLiteral("A área de transferência não tem uma posição: %1")
                                 .arg(error.empty() ? QStringLiteral("texto longo demais")
                                                    : QString::fromStdString(error)));
        return;
    }
    xad.Speech().SayText(QStringLiteral("Posição colada"));
    gameFileName.clear();
    StartFromState(*state);
    Memo1->setPlainText(QString());
    RefreshTitle();
}
