#include "chess.h"

#include "spokenwords.h"

TChess::TChess(std::unique_ptr<Speaker> speaker, std::unique_ptr<TickSource> ticks)
    : m_speaker(std::move(speaker)), m_ticks(std::move(ticks)) {
    OnLegalMove = [this](TChessBrd *, Square oldSq, Square newSq) { MoveMade(oldSq, newSq); };
    m_prevPosition = Position();
    m_startPosition = Position();
    m_moveStartTick = m_ticks->Now();
    s_speechMuted = true;
}

TChess::~TChess() = default;

void TChess::Say(const QString &clips, bool interruptible) {
    if (!s_speechMuted)
        m_speaker->Say(clips, interruptible);
}

// --- A move carried out ---------------------------------------------------------------------
// The board calls this right after the piece has moved and the side to move has changed, and
// before it completes a promotion, the rook's part of castling or an en passant capture.

void TChess::MoveMade(Square oldSq, Square newSq) {
    m_moveTimes.append(static_cast<quint32>(m_ticks->Now() - m_moveStartTick));
    if (OnOkMove)
        OnOkMove(this, oldSq, newSq);

    // The board has just recorded the position before this move in its history. Taking it
    // from there keeps captures right after a castling, a promotion or an en passant capture,
    // which the board completes only after the previous announcement had been made.
    const bool whiteMoved = !WhiteToMove();
    const MoveInfo *before =
        MoveHistory(whiteMoved ? CurrentMove() : CurrentMove() - 1, whiteMoved);
    if (before && before->FromSq == oldSq && before->ToSq == newSq && before->Position.size() == 64)
        m_prevPosition = before->Position;

    AnnounceMove(oldSq, newSq);
    m_moveStartTick = m_ticks->Now();
}

void TChess::AnnounceMove(Square from, Square to) {
    const char moved = PieceAt(to);
    const char captured =
        IsOnBoard(to) && m_prevPosition.size() == 64 ? m_prevPosition[to - 1] : ' ';
    const SpokenMove move = DescribeMove(moved, captured, from, to, m_modoSpeak);
    WriteRecords(from, to, IsWhiteLetter(moved));
    m_oldStringPlay = move.text;
    m_lastSpokenMove = move.clips;
    Say(QStringLiteral("jogar.wav ") + move.clips, false);
    m_prevPosition = Position();
}

void TChess::WriteRecords(Square from, Square to, bool whiteMoved) {
    const int tag = whiteMoved ? WhiteMoveTag : BlackMoveTag;
    m_moveLog.append(MoveLogEntry{tag, MoveLogText(Position(), from, to)});
    AddToRecord(m_partidaTexto, whiteMoved, SquareName(from) + SquareName(to));
}

void TChess::RepeatLastMove() {
    Say(QStringLiteral("jogar.wav ") + m_lastSpokenMove, true);
}

void TChess::DoCheck(Square oldSq, Square newSq) {
    TChessBrd::DoCheck(oldSq, newSq);
    Say(QStringLiteral("check.wav"), false);
}

void TChess::Promoted(Square sq) {
    const SpokenMove promotion = DescribePromotion(PieceAt(sq));
    m_oldStringPlay += QLatin1Char(' ') + promotion.text;
    m_lastSpokenMove += QLatin1Char(' ') + promotion.clips;
    Say(promotion.clips, false);
}

void TChess::DoMate(Square oldSq, Square newSq) {
    Say(QStringLiteral("mate.wav deitou.wav"), true);
    TChessBrd::DoMate(oldSq, newSq);
}
