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

const QString GameFilter = QStringLiteral("Arquivos do Zidodi [*.XAD] (*.xad *.XAD)");
const QString OpenFilter = QStringLiteral("Arquivo de Zidodi (*.XAD *.xad)");
const QString BoardFilter = QStringLiteral("Tabuleiros do Zidodi [*.TAB] (*.TAB *.tab)");
constexpr qint64 MaxGameFileSize = 1 << 20;

} // namespace

void Tfrmchessdialog::ReportFileError(const QString &text) {
    m_services.dialogs->Inform(this, QStringLiteral("Erro de arquivo"), text);
}

void Tfrmchessdialog::mnusaveClick() {
    if (gameFileName.isEmpty())
        mnusaveasClick();
    else
        SaveGame();
}

void Tfrmchessdialog::mnusaveasClick() {
    const QString name =
        m_services.dialogs->SaveFileName(this, gameFileName, GameFilter, QStringLiteral("xad"));
    if (name.isEmpty())
        return;
    gameFileName = name;
    SaveGame();
}

void Tfrmchessdialog::SaveGame() {
    GameText game;
    game.playerBlack = xad.PlayBlack();
    game.opponentName = opponentName;
    game.recordLines = xad.PartidaTexto();
    game.moveTimes = xad.MoveTimes();
    game.position = QString::fromStdString(xad.Position());
    QString error;
    if (!WriteWholeFile(gameFileName, FormatGameText(game), &error))
        ReportFileError(
            QStringLiteral("Não foi possível salvar o jogo em %1: %2").arg(gameFileName, error));
}

void Tfrmchessdialog::mnusavetabClick() {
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
    const QByteArray line = QByteArray::fromStdString(xad.Position()) + "\r\n";
    if (!WriteWholeFile(name, line, &error))
        ReportFileError(
            QStringLiteral("Não foi possível salvar o tabuleiro em %1: %2").arg(name, error));
}

void Tfrmchessdialog::mnuopenClick() {
    const QString name = m_services.dialogs->OpenFileName(this, gameFileName, OpenFilter);
    if (name.isEmpty())
        return;
    gameFileName = name;
    QFile file(name);
    if (!file.exists())
        return;
    QString error;
    bool opened = false;
    if (file.size() <= MaxGameFileSize && file.open(QIODevice::ReadOnly)) {
        if (const auto game = ParseGameText(file.readAll(), nullptr)) {
            OpenGameText(*game);
            opened = true;
        }
    }
    if (!opened && !xad.LoadGameFile(name, &error)) {
        if (!error.isEmpty())
            ReportFileError(error);
        return;
    }
    Memo1->setPlainText(xad.PartidaTexto().join(QLatin1Char('\n')));
    lastMoveTick = m_services.ticks->Now();
    RefreshTitle();
}

void Tfrmchessdialog::OpenGameText(const GameText &game) {
    // Replays the record silently from the start, which rebuilds every record of the board;
    // a game that began from a set-up position keeps at least its final position.
    const bool muted = TChess::SpeechMuted();
    const bool autoPlay = xad.AutoPlay();
    TChess::SetSpeechMuted(true);
    xad.SetAutoPlay(false);
    m_reopening = true;
    xad.SetPlayBlack(game.playerBlack);
    xad.StartFromPosition("init", true);
    for (const QString &line : game.recordLines)
        for (const QString &move : line.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 2))
            xad.PlayMoveText(move);
    if (QString::fromStdString(xad.Position()) != game.position) {
        const bool whiteToMove =
            game.recordLines.isEmpty() ||
            game.recordLines.last().split(QLatin1Char(' '), Qt::SkipEmptyParts).size() != 1;
        xad.StartFromPosition(game.position.toStdString(), whiteToMove);
    }
    m_reopening = false;
    xad.SetMoveTimes(game.moveTimes);
    xad.SetAutoPlay(autoPlay);
    TChess::SetSpeechMuted(muted);
    if (!muted)
        xad.Speech().Say(game.playerBlack ? QStringLiteral("vocepretas.wav")
                                          : QStringLiteral("vocebrancas.wav"),
                         true);
    if (xad.AutoPlay() && xad.WhiteToMove() == xad.PlayBlack())
        xad.ComputerReply();
}
