// The keyboard side of the accessible board: the key table, the cursor, spoken questions
// about the position and moves entered from the keyboard.

#include "chess.h"

#include "movetext.h"
#include "openingwords.h"
#include "positionwords.h"
#include "spokenwords.h"
#include "squarequeries.h"

namespace {

/// The three modifier states the key table knows.
enum class Modifier { NoModifier, Shift, Ctrl, Other };

// Keypad keys aside, only one exact modifier counts: Shift with Ctrl, or Alt alone, gives Other,
// and KeyDown then declines the key.
Modifier ModifierOf(Qt::KeyboardModifiers modifiers) {
    // Keys of the numeric keypad carry this flag; it is no key the player holds down.
    modifiers &= ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (modifiers == Qt::NoModifier)
        return Modifier::NoModifier;
    if (modifiers == Qt::ShiftModifier)
        return Modifier::Shift;
    if (modifiers == Qt::ControlModifier)
        return Modifier::Ctrl;
    return Modifier::Other;
}

/// The white piece a letter key finds (Portuguese initials: Rei, Dama, Cavalo, Bispo, Torre,
/// Peão); 0 for other keys.
char PieceOfKey(int key) {
    switch (key) {
    case Qt::Key_R:
        return 'K';
    case Qt::Key_D:
        return 'Q';
    case Qt::Key_C:
        return 'N';
    case Qt::Key_B:
        return 'B';
    case Qt::Key_T:
        return 'R';
    case Qt::Key_P:
        return 'P';
    default:
        return 0;
    }
}

} // namespace

// Returns whether the key was taken. Some keys answer true only for the modifiers they use, so
// Ctrl with an arrow, Shift with Return or Ctrl with A come back false.
bool TChess::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const Modifier modifier = ModifierOf(modifiers);
    if (modifier == Modifier::Other)
        return false;
    const bool plain = modifier == Modifier::NoModifier;
    const bool shift = modifier == Modifier::Shift;
    const bool ctrl = modifier == Modifier::Ctrl;

    // Plain letters seek the white piece and Shift the black one, by lower-casing the letter ('K'
    // + ('a' - 'A') gives 'k'). With Ctrl the letter falls through to the switch, where only S and
    // L answer.
    if (const char piece = PieceOfKey(key); piece && !ctrl) {
        FindPiece(shift ? static_cast<char>(piece + ('a' - 'A')) : piece);
        return true;
    }
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Qt numbers Left, Up, Right and Down one after another, so the offset from Key_Left picks
        // the direction: Key_Right gives 2, which is Right.
        static constexpr Direction ways[] = {Direction::Left, Direction::Up, Direction::Right,
                                             Direction::Down};
        const Direction way = ways[key - Qt::Key_Left];
        if (plain)
            Step(way);
        else if (shift)
            ListLine(way);
        return !ctrl;
    }
    // Home, End, PageUp and PageDown share one pattern: plain jumps to an edge of the row or file,
    // Shift lists the pieces along a diagonal, and Ctrl steps one square along that diagonal.
    case Qt::Key_Home:
        if (plain)
            CursorRowStart();
        else
            shift ? ListLine(Direction::UpLeft) : CursorUpLeft();
        return true;
    case Qt::Key_End:
        if (plain)
            CursorRowEnd();
        else
            shift ? ListLine(Direction::DownLeft) : CursorDownLeft();
        return true;
    case Qt::Key_PageUp:
        if (plain)
            CursorFileTop();
        else
            shift ? ListLine(Direction::UpRight) : CursorUpRight();
        return true;
    case Qt::Key_PageDown:
        if (plain)
            CursorFileBottom();
        else
            shift ? ListLine(Direction::DownRight) : CursorDownRight();
        return true;
    case Qt::Key_Space:
        if (plain)
            PickOrDrop();
        else if (shift)
            CancelPickUp();
        return !ctrl;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Plain says what the piece on the cursor reaches and Ctrl which pieces reach the cursor;
        // Shift is declined.
        if (plain)
            SayWhatTheCursorReaches();
        else if (ctrl)
            SeeingCursor();
        return !shift;
    case Qt::Key_A:
        if (plain)
            m_speaker->SayText(PositionInWords(Position(), WhiteToMove()));
        return plain;
    case Qt::Key_S:
        if (ctrl)
            SaveTestPosition();
        return ctrl;
    case Qt::Key_L:
        if (ctrl)
            LoadTestPosition();
        return ctrl;
    default:
        return false;
    }
}

// --- The cursor -----------------------------------------------------------------------------

void TChess::SetRealPosition(int n) {
    // Squares off the board are dropped without a word. Otherwise the cursor moves, is spoken, and
    // any pointer is sent to the same square.
    if (!IsOnBoard(n))
        return;
    m_realPosition = n;
    CursorMoved();
    if (m_pointer)
        m_pointer->PointAtSquare(static_cast<Square>(n));
}

void TChess::CursorMoved() {
    SpeakCursor();
    if (OnMoveRealPos)
        OnMoveRealPos(this);
}

void TChess::SpeakCursor() {
    // Silent when the screen reader is set to say the cursor itself, so the square is not heard
    // twice.
    if (!m_screenReaderSaysCursor)
        Say(DescribeSquare(m_realPosition), true);
}

QString TChess::DescribeSquare(int n) const {
    return ::DescribeSquare(Position(), n, m_speakSqquare);
}

void TChess::Step(Direction direction) {
    // At the edge Neighbour gives None: the cursor stays, and the edge clip is followed by the
    // current square again.
    const Square next = Neighbour(m_realPosition, direction);
    if (next == None)
        Say(QStringLiteral("finaltabuleiro.wav ") + DescribeSquare(m_realPosition), true);
    else
        SetRealPosition(next);
}

void TChess::CursorLeft() {
    Step(Direction::Left);
}

void TChess::CursorRight() {
    Step(Direction::Right);
}

void TChess::CursorUp() {
    Step(Direction::Up);
}

void TChess::CursorDown() {
    Step(Direction::Down);
}

void TChess::CursorUpLeft() {
    Step(Direction::UpLeft);
}

void TChess::CursorUpRight() {
    Step(Direction::UpRight);
}

void TChess::CursorDownLeft() {
    Step(Direction::DownLeft);
}

void TChess::CursorDownRight() {
    Step(Direction::DownRight);
}

void TChess::CursorRowStart() {
    // SquareAt takes the file, then the rank, each from 1 to 8. This keeps the rank and moves to
    // file 1; the three methods below work the same way.
    SetRealPosition(SquareAt(1, SquareRank(m_realPosition)));
}

void TChess::CursorRowEnd() {
    SetRealPosition(SquareAt(8, SquareRank(m_realPosition)));
}

void TChess::CursorFileTop() {
    SetRealPosition(SquareAt(SquareFile(m_realPosition), 8));
}

void TChess::CursorFileBottom() {
    SetRealPosition(SquareAt(SquareFile(m_realPosition), 1));
}

// --- Spoken questions ---------------------------------------------------------------------

void TChess::FindPiece(char letter) {
    // The search starts from the cursor; if no square holds the letter, nothing is said and the
    // cursor stays.
    const Square found = FindLetter(Position(), m_realPosition, letter);
    if (found != None)
        SetRealPosition(found);
}

void TChess::ListLine(Direction direction) {
    QString clips;
    // Each occupied square on the line gets its description; an empty line says nothing.
    for (Square sq : OccupiedOnLine(Position(), m_realPosition, direction))
        clips += DescribeSquare(sq) + QLatin1Char(' ');
    if (!clips.isEmpty())
        Say(clips, true);
}

QString TChess::SeenFromCursor() const {
    QStringList described;
    for (Square sq : SeenFrom(Position(), m_realPosition))
        described.append(DescribeSquare(sq));
    return described.join(QLatin1Char(' '));
}

void TChess::SayWhatTheCursorReaches() {
    const QString reached = SeenFromCursor();
    // When no square is reached, a sentence about the piece and its square is spoken instead,
    // unless speech is muted.
    if (!reached.isEmpty())
        Say(reached, true);
    else if (!s_speechMuted)
        m_speaker->SayText(NothingReachedWords(PieceAt(m_realPosition), m_realPosition));
}

void TChess::SeeingCursor() {
    const int target = m_realPosition;
    const QString clips = PiecesSeeingClips(Position(), target);
    // Setting the cursor again tells the window where it is, without saying the square.
    const bool muted = s_speechMuted;
    s_speechMuted = true;
    SetRealPosition(target);
    // The earlier value comes back rather than false, so a caller that had muted speech stays
    // muted.
    s_speechMuted = muted;
    Say(clips, true);
}

void TChess::SpeakPieces(bool white) {
    QString clips;
    // Over all 64 squares, numbered from 1, PieceColor is compared with 1 for white and 0 for
    // black.
    for (int sq = 1; sq <= 64; ++sq)
        if (PieceColor(sq) == (white ? 1 : 0))
            clips += DescribeSquare(sq) + QLatin1Char(' ');
    m_speaker->Say(clips, true);
}

void TChess::SpeakCursorSquare() {
    Say(SquareClip(m_realPosition) + (IsLightSquare(m_realPosition) ? QStringLiteral(" branco.wav")
                                                                    : QStringLiteral(" preto.wav")),
        true);
}

void TChess::SpeakOpeningName() {
    // The opening is looked up from the move record. The words also take whether any move was made
    // and whether the record began from the initial position.
    m_speaker->SayText(OpeningInWords(OpeningOfGame(m_book, m_partidaTexto),
                                      !m_partidaTexto.isEmpty(), m_recordFromInitialPosition));
}

// --- Moves from the keyboard ----------------------------------------------------------------

void TChess::PickOrDrop() {
    // A second press drops what the first picked. A first press picks only a piece of the player's
    // side: colour 0 when playing black, any other colour when playing white.
    if (m_pickedSquare != None) {
        DropPickedPiece();
        return;
    }
    const int colour = PieceColor(m_realPosition);
    if (m_playBlack && colour != 0) {
        Say(QStringLiteral("naojogar.wav vocepretas.wav"), true);
        return;
    }
    if (!m_playBlack && colour == 0) {
        Say(QStringLiteral("naojogar.wav vocebrancas.wav"), true);
        return;
    }
    m_pickedSquare = static_cast<Square>(m_realPosition);
    Say(QStringLiteral("vocepegou.wav ") + DescribeSquare(m_realPosition), true);
}

void TChess::DropPickedPiece() {
    // Let go before the move: saying it may let another key in, which must find nothing held.
    const Square from = m_pickedSquare;
    m_pickedSquare = None;
    if (!MakeMove(from, static_cast<Square>(m_realPosition))) {
        Say(QStringLiteral("naojogar.wav jogadailegal.wav"), true);
        if (OnNotMove)
            OnNotMove(this);
    }
    // This runs even after a refused move. With the player on black, WhiteToMove() equal to
    // m_playBlack means white, the computer's side, is to move.
    if (m_autoPlay && WhiteToMove() == m_playBlack)
        ComputerReply();
}

void TChess::CancelPickUp() {
    // The release and the cursor square are spoken before the pick is cleared.
    Say(QStringLiteral("vocesoltou.wav"), true);
    SpeakCursor();
    m_pickedSquare = None;
}

void TChess::PlayMoveText(const QString &text) {
    const std::optional<MoveSquares> move = ParseMoveText(text);
    if (!move)
        return;
    // Both fields are set directly, so the cursor move is neither spoken nor reported. PickOrDrop
    // then finds a piece held and tries the move, speaking a refusal if it is illegal; the cursor
    // stays on the destination either way.
    m_pickedSquare = move->from;
    m_realPosition = move->to;
    PickOrDrop();
}

bool TChess::GoToSquare(const QString &text) {
    const Square sq = ParseSquareText(text);
    if (sq == None)
        return false;
    SetRealPosition(sq);
    return true;
}
