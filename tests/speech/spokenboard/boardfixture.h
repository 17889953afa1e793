#pragma once

#include "chess.h"
#include "faketicks.h"
#include "fen.h"
#include "recordingspeaker.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

/// Remembers where the mouse pointer was sent.
class RecordingPointer : public SquarePointer {
public:
    void PointAtSquare(Square sq) override { squares.push_back(sq); }
    std::vector<Square> squares;
};

/// Points the home folder at a fresh temporary folder while it lives, so that the quick
/// position file never touches the real one.
class TemporaryHome {
public:
    TemporaryHome() : m_home(qgetenv("HOME")) {
        EXPECT_TRUE(m_dir.isValid());
        qputenv("HOME", m_dir.path().toLocal8Bit());
    }
    ~TemporaryHome() { qputenv("HOME", m_home); }
    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    QString FilePath(const QString &name) const { return m_dir.filePath(name); }
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
};

/// The start of a game, as FEN placement.
inline const char *const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

/// The 64-character placement of a FEN text; the placement field alone will do.
inline std::string Placement(const char *fen) {
    std::string text = fen;
    if (text.find(' ') == std::string::npos)
        text += " w - -";
    std::string error;
    const auto state = ParseFen(text, &error);
    EXPECT_TRUE(state) << error;
    return state ? state->position : std::string();
}

/// An accessible board with a recording speaker and ticks the test sets; speech on, the
/// computer's automatic answer off unless a test turns it on.
class BoardTest : public ::testing::Test {
protected:
    BoardTest() {
        auto recording = std::make_unique<RecordingSpeaker>();
        auto fakeTicks = std::make_unique<FakeTicks>();
        speaker = recording.get();
        ticks = fakeTicks.get();
        board = std::make_unique<TChess>(std::move(recording), std::move(fakeTicks));
        board->SetAutoPlay(false);
        TChess::SetSpeechMuted(false);
    }

    /// Starts from a FEN position and forgets what was said doing so.
    void Start(const char *fen, bool whiteToMove = true) {
        board->StartFromPosition(Placement(fen), whiteToMove);
        speaker->Clear();
    }

    /// Puts the cursor on a square without saying it.
    void CursorTo(Square sq) {
        const bool muted = TChess::SpeechMuted();
        TChess::SetSpeechMuted(true);
        board->SetRealPosition(sq);
        TChess::SetSpeechMuted(muted);
    }

    /// Handlers for check and mate, so that the board raises them.
    void WatchCheckAndMate() {
        board->OnCheck = [](TChessBrd *, Square, Square) {};
        board->OnMate = [](TChessBrd *, Square, Square) {};
    }

    RecordingSpeaker *speaker = nullptr;
    FakeTicks *ticks = nullptr;
    std::unique_ptr<TChess> board;
};
