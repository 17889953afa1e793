#include "computeropponent.h"

#include "chess.h"
#include "chessthread.h"
#include "computersettings.h"
#include "strengthlevels.h"
#include "uciengine.h"

ComputerOpponent::ComputerOpponent(TChess &board, QString strongEngine)
    : m_board(board), m_strongEngine(std::move(strongEngine)) {}

int ComputerOpponent::SetLevel(int level) {
    const bool strong =
        level >= StrengthLevels::First && level <= StrengthLevels::Last && HasStrongEngine();
    if (strong) {
        // Our engine at its strongest stands in should the outside one fail.
        m_board.SetSearchDepth(ComputerSettings::MaxLevel);
        auto engine = std::make_shared<UciEngine>(m_strongEngine);
        engine->SetElo(StrengthLevels::Elo(level));
        m_board.SetExternalEngine(std::move(engine));
        m_board.EngineThread().SetMistakeRate(0);
        return level;
    }
    m_board.SetExternalEngine(nullptr);
    m_board.SetSearchDepth(level);
    // The beginner searches one move deep and often plays any move at all.
    const bool beginner = level == ComputerSettings::BeginnerLevel;
    m_board.EngineThread().SetMistakeRate(beginner ? ComputerSettings::BeginnerMistakePercent : 0);
    return beginner ? level : m_board.SearchDepth();
}

void ComputerOpponent::Begin() {
    m_board.SetAutoPlay(true);
    m_board.SetBookAllowed(true);
}

bool ComputerOpponent::End(GameEnd, const QString &) {
    // The computer neither finishes its search nor answers a later move.
    m_board.StopThinking();
    m_board.SetAutoPlay(false);
    return false;
}
