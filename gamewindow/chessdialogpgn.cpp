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
/// The player's name in a PGN game's tags: "Você" when the game has none.
std::string OwnPgnNameOf(const QString &ownName) {
    return (ownName.isEmpty() ? QStringLiteral("Você") : ownName).toStdString();
}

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
    const std::string own = OwnPgnNameOf(session.OwnName());
    const std::string opponent = session.OpponentName().toStdString();
    game.tags = {{"Event", IsOnline() ? "Partida pela internet" : "Partida do Zidodi"},
                 {"Date", PgnDate(xad.MoveLog())},
                 {"White", session.PlayerBlack() ? opponent : own},
                 {"Black", session.PlayerBlack() ? own : opponent}};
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
    if (!name.isEmpty())
        ImportPgnFile(name);
}

void Tfrmchessdialog::ImportPgnFile(const QString &name) {
    std::string error;
    const std::optional<PgnGame> game = ReadPgnFile(name, &error);
    if (!game) {
        ReportFileError(QStringLiteral("Não foi possível importar %1: %2")
                            .arg(name, QString::fromStdString(error)));
        return;
    }
    session.PutOnBoard(
        PlacedGame::OfPgn(*game, OwnPgnNameOf(session.OwnName()), session.PlayerBlack()),
        GameSession::Placing::Silent);
    EndReplay();
    // The board no longer shows the game of the file saved to: the next save asks for a name.
    gameFileName.clear();
    Memo1->setPlainText(xad.PartidaTexto().join(QLatin1Char('\n')));
    RefreshTitle();
    // The replay is silent: the player learns in words that the game came in, and how long.
    SayTextAfterClips(QStringLiteral("Partida importada, %1 lances").arg(game->moves.size()));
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
    session.StartFromState(*state);
    Memo1->setPlainText(QString());
    RefreshTitle();
}
