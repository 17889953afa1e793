#pragma once

#include "chess.h"
#include "gameanalyser.h"
#include "gamereview.h"

#include <memory>
#include <vector>

/// Says on another speaker whatever is said here: the review's board speaks through the
/// game's speaker.
class SpeakerRelay : public Speaker {
public:
    explicit SpeakerRelay(Speaker &to) : m_to(to) {}
    void Say(const QString &clips, bool interruptible) override { m_to.Say(clips, interruptible); }
    void SayNow(const QString &clip) override { m_to.SayNow(clip); }
    void SayText(const QString &text) override { m_to.SayText(text); }
    bool Sounding() const override { return m_to.Sounding(); }

private:
    Speaker &m_to;
};

/// One review of the game: the game as it was when the review began, its analysis, the
/// player's mistakes once it is done, and a spoken board of its own on which the review
/// shows positions and lines, so that the game itself is never touched.
struct ReviewSession {
    /// A review of `reviewed` for the player of one colour, analysed with `engineProgram`
    /// (empty for our own search); the review board speaks through the game board's speaker.
    ReviewSession(ReviewedGame reviewed, bool white, TChess &gameBoard,
                  const QString &engineProgram)
        : game(std::move(reviewed)), playerWhite(white), analyser(engineProgram),
          board(std::make_unique<SpeakerRelay>(gameBoard.Speech())) {}

    ReviewedGame game;
    bool playerWhite = true;
    GameAnalyser analyser;
    /// The analysis has ended and `mistakes` holds what it found.
    bool analysed = false;
    std::vector<Mistake> mistakes;
    /// The mistake last said, -1 before the first.
    int current = -1;
    /// How many moves of the current mistake's better line stand on the review board.
    int linePlayed = 0;
    /// The game's last move, whose marks the drawn board shows again when the review ends;
    /// a move made in the game meanwhile (the computer's answer) replaces it.
    Square gameLastFrom = None;
    Square gameLastTo = None;
    TChess board;
};
