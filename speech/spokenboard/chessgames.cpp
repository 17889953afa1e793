// Starting games on the accessible board: a new game, a game from a position, a game file,
// the quick position file, and setting up a board by hand.

#include "chess.h"

#include "movelogfile.h"
#include "positiontext.h"
#include "testpositionfile.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

namespace {

/// The castling rights that a placement allows: each king and rook still on its start square.
CastleSet CastlingFromPlacement(const std::string &position) {
    // Rights come from the placement alone, read at index square minus 1. A king on e1 with a rook
    // on h1 gives WhiteKingSide, even if those pieces moved earlier and came back.
    auto at = [&position](Square sq) { return position[sq - 1]; };
    CastleSet rights = 0;
    if (at(E1) == 'K') {
        if (at(H1) == 'R')
            rights |= WhiteKingSide;
        if (at(A1) == 'R')
            rights |= WhiteQueenSide;
    }
    if (at(E8) == 'k') {
        if (at(H8) == 'r')
            rights |= BlackKingSide;
        if (at(A8) == 'r')
            rights |= BlackQueenSide;
    }
    return rights;
}

/// The position a game file leaves on the board: that of its last record holding one. A
/// file saved before the first move holds only header records; it starts from the beginning.
std::string LastPosition(const QList<MoveLogEntry> &entries) {
    // Walks from the newest record back, so the first one holding valid position text wins.
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        const std::string position = PositionOf(*entry).toStdString();
        if (IsPositionText(position))
            return position;
    }
    return TChessBrd::InitialPosition;
}

} // namespace

void TChess::StartNewGame() {
    // Speech stays muted while the board and the start cursor are set, so the greeting is the
    // first thing heard; m_placingStartCursor marks that one cursor move.
    s_speechMuted = true;
    SetPosition(m_startPosition);
    if (m_autoPlay)
        m_bookAllowed = true;

    m_placingStartCursor = true;
    SetRealPosition(m_playBlack ? E7 : E2);
    m_placingStartCursor = false;
    const QString greeting = m_playBlack ? QStringLiteral("inicio.wav vocepretas.wav")
                                         : QStringLiteral("inicio.wav vocebrancas.wav");
    s_speechMuted = false;
    m_speaker->Say(greeting, true);
    StartFromPosition(Position(), true);
}

void TChess::StartFromPosition(const std::string &position, bool whiteToMove) {
    SetPosition(position);
    BoardState state = State();
    state.whiteToMove = whiteToMove;
    // A game from a position always begins at move 1, with no en passant square and a zero
    // half-move clock.
    state.currentMove = 1;
    state.enPassant = None;
    state.halfMoveClock = 0;
    state.castling = CastlingFromPlacement(state.position);
    SetState(state);
    ClearHistory();

    m_moveStartTick = m_ticks->Now();
    m_prevPosition = Position();
    // True only for the standard start with white to move; SpeakOpeningName passes it on to the
    // opening words.
    m_recordFromInitialPosition = whiteToMove && position == TChessBrd::InitialPosition;
    StartRecords();
    m_pickedSquare = None;
    if (OnGameStart)
        OnGameStart(this);
    // The computer answers at once when the side to move is its own; the cursor is spoken last.
    if (m_autoPlay && whiteToMove == m_playBlack)
        ComputerReply();
    SpeakCursor();
}

void TChess::StartRecords() {
    m_partidaTexto.clear();
    m_moveTimes.clear();
    m_moveLog.clear();
    // Two header records open every log: the time of the start, then "0" when the player has black
    // and "1" otherwise. LoadGameFile reads that second record back.
    m_moveLog.append(
        {HeaderTag, QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))});
    m_moveLog.append({HeaderTag, m_playBlack ? QStringLiteral("0") : QStringLiteral("1")});
}

bool TChess::LoadGameFile(const QString &fileName, QString *error) {
    if (error)
        error->clear();
    // A missing file returns false with no error text; a read failure keeps whatever the reader
    // put in error.
    if (!QFile::exists(fileName))
        return false;
    const std::optional<QList<MoveLogEntry>> entries = ReadMoveLogFile(fileName, error);
    if (!entries)
        return false;
    m_moveLog = *entries;
    SetPosition(LastPosition(m_moveLog));
    m_prevPosition = Position();
    // A log with fewer than two records leaves the player on white.
    m_playBlack = m_moveLog.size() > 1 && m_moveLog[1].text == QLatin1String("0");
    if (OnGameStart)
        OnGameStart(this);
    Say(m_playBlack ? QStringLiteral("vocepretas.wav") : QStringLiteral("vocebrancas.wav"), true);
    return true;
}

void TChess::SaveTestPosition() {
    // QSaveFile replaces the file only on commit, so a failed open or write leaves the old file in
    // place; the outcome is spoken either way.
    QSaveFile file(TestPositionPath());
    const bool saved = file.open(QIODevice::WriteOnly) &&
                       file.write(FormatTestPosition(Position())) >= 0 && file.commit();
    m_speaker->SayText(saved ? QStringLiteral("Jogo salvo")
                             : QStringLiteral("Não foi possível salvar o jogo"));
}

void TChess::LoadTestPosition() {
    const QString path = TestPositionPath();
    // A missing file is ignored silently; a file that cannot be read has its error spoken.
    if (!QFile::exists(path))
        return;
    QString error;
    const std::optional<std::string> position = ReadTestPosition(path, &error);
    if (!position) {
        m_speaker->SayText(error);
        return;
    }
    SetPosition(*position);
    m_speaker->SayText(QStringLiteral("jogo carregado"));
    StartFromPosition(*position, true);
}

// --- Setting up a board ---------------------------------------------------------------------

void TChess::ClearCursorSquare() {
    std::string position = Position();
    // Squares 1 to 64 map to string indexes 0 to 63.
    position[m_realPosition - 1] = ' ';
    SetPosition(position);
}

void TChess::ClearBoard() {
    SetPosition(std::string(64, ' '));
}

void TChess::BuildPieceMenu() {
    m_pieceMenu = {
        QStringLiteral("Peão Branco"),   QStringLiteral("Peão Preto"),
        QStringLiteral("Torre Branca"),  QStringLiteral("Torre Preta"),
        QStringLiteral("Cavalo Branco"), QStringLiteral("Cavalo Preto"),
        QStringLiteral("Bispo Branco"),  QStringLiteral("Bispo Preto"),
        QStringLiteral("Dama Branca"),   QStringLiteral("Dama Preta"),
        QStringLiteral("Rei Branco"),    QStringLiteral("Rei Preto"),
    };
    if (OnPieceMenuPopup)
        OnPieceMenuPopup(this);
}

void TChess::PieceMenuClick(const QString &caption) {
    // The '&' marks of menu accelerators are dropped. The first letter's place in "ptcbdr" picks
    // the piece in "prnbqk", and a second word starting with 'b' makes it white: "Torre Preta"
    // gives 'r', "Bispo Branco" gives 'B'.
    const QString words = caption.toLower().remove(QLatin1Char('&'));
    static const QString initials = QStringLiteral("ptcbdr");
    static constexpr char pieces[] = "prnbqk";
    const qsizetype which = words.isEmpty() ? -1 : initials.indexOf(words[0]);
    if (which < 0)
        return;
    const bool white = words.section(QLatin1Char(' '), 1, 1).startsWith(QLatin1Char('b'));
    std::string position = Position();
    position[m_realPosition - 1] =
        white ? static_cast<char>(pieces[which] - ('a' - 'A')) : pieces[which];
    SetPosition(position);
}
