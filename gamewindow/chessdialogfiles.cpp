// Saving and opening games, and saving the board.
#include "chessdialog.h"

#include "chessboardview.h"
#include "gametextfile.h"
#include "wholefilewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

namespace {

// Saves games to the text format of GameText and saves the board as a single position line.
// Opening a file tries the text format first and falls back to the board's own loader. Only a file
// that opens becomes the file that Salvar writes to. File errors are shown in a box through
// ReportFileError.
const QString GameFilter = QStringLiteral("Arquivos do Zidodi [*.XAD] (*.xad *.XAD)");
const QString OpenFilter = QStringLiteral("Arquivo de Zidodi (*.XAD *.xad)");
const QString BoardFilter = QStringLiteral("Tabuleiros do Zidodi [*.TAB] (*.TAB *.tab)");
// The limit is 1048576 bytes; a larger file is not parsed as game text and goes straight to
// LoadGameFile.
constexpr qint64 MaxGameFileSize = 1 << 20;

} // namespace

void Tfrmchessdialog::ReportFileError(const QString &text) {
    TellPlayer(QStringLiteral("Erro de arquivo"), text);
}

void Tfrmchessdialog::mnusaveClick() {
    // With no file name yet, saving first asks for one.
    if (gameFileName.isEmpty())
        mnusaveasClick();
    else
        SaveGame();
}

void Tfrmchessdialog::mnusaveasClick() {
    const QString name =
        m_services.dialogs->SaveFileName(this, gameFileName, GameFilter, QStringLiteral("xad"));
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    gameFileName = name;
    SaveGame();
}

void Tfrmchessdialog::SaveGame() {
    GameText game;
    game.playerBlack = session.PlayerBlack();
    game.opponentName = session.OpponentName();
    game.recordLines = xad.PartidaTexto();
    game.moveTimes = xad.MoveTimes();
    game.position = QString::fromStdString(xad.Position());
    QString error;
    if (!WriteWholeFile(gameFileName, FormatGameText(game), &error))
        ReportFileError(
            QStringLiteral("Não foi possível salvar o jogo em %1: %2").arg(gameFileName, error));
}

void Tfrmchessdialog::mnusavetabClick() {
    // Boards are kept in a Tabuleiro folder beside the executable, which is created if it is
    // missing.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Tabuleiro");
    if (!QDir().mkpath(folder)) {
        ReportFileError(QStringLiteral("Não foi possível criar a pasta %1.").arg(folder));
        return;
    }
    const QString name = m_services.dialogs->SaveFileName(this, folder + QStringLiteral("/*.tab"),
                                                          BoardFilter, QStringLiteral("TAB"));
    if (name.isEmpty())
        return;
    QString error;
    // The file holds one position line ending in CR LF.
    const QByteArray line = QByteArray::fromStdString(xad.Position()) + "\r\n";
    if (!WriteWholeFile(name, line, &error))
        ReportFileError(
            QStringLiteral("Não foi possível salvar o tabuleiro em %1: %2").arg(name, error));
}

void Tfrmchessdialog::mnuopenClick() {
    if (!MayRun(WindowCommand::OpenFile))
        return;
    const QString name = m_services.dialogs->OpenFileName(this, gameFileName, OpenFilter);
    if (name.isEmpty())
        return;
    QFile file(name);
    // A name that does not exist is ignored without a message.
    if (!file.exists())
        return;
    QString error;
    std::optional<GameText> game;
    if (file.size() <= MaxGameFileSize && file.open(QIODevice::ReadOnly))
        game = ParseGameText(file.readAll(), nullptr);
    if (game) {
        session.PutOnBoard(PlacedGame::OfGameText(*game), GameSession::Placing::Silent);
        EndReplay();
    } else if (xad.LoadGameFile(name, &error)) {
        // The engine may still hold the sides of the game just left; the opened game decides.
        xad.ComputerReply();
    } else {
        // The loader may fail without giving a reason; nothing is shown in that case.
        if (!error.isEmpty())
            ReportFileError(error);
        return;
    }
    // Only a file that opened becomes the one saved to: a refused one must not be overwritten.
    gameFileName = name;
}
