// The player's mistakes in a fixed game, from judgements given in advance, and how the
// review says them.
#include "reviewgame.h"
#include "reviewwords.h"
#include "uciparse.h"

#include <gtest/gtest.h>

namespace {

// Builds one engine answer per judgement tail by putting a depth-12 info line in front of it and
// parsing that with ReadInfoLine. Each answer's move is the first move of its line: the text up to
// the first space, or the whole line when it holds one move. The list ends with one more answer
// than there are tails.
std::vector<EngineAnswer> Answers(const std::vector<std::string> &tails) {
    std::vector<EngineAnswer> answers;
    for (const std::string &tail : tails) {
        EngineAnswer answer;
        ReadInfoLine("info depth 12 " + tail, answer);
        answer.move = answer.line.substr(0, answer.line.find(' '));
        answers.push_back(answer);
    }
    // The final position is mate: judged without an engine.
    EngineAnswer mated;
    // A mate in 0 marks the side to move as already mated. With it, the answers number one per
    // position of the game, the one after the last move included: 14 judgements plus this one for
    // 14 moves.
    mated.mateIn = 0;
    answers.push_back(mated);
    return answers;
}

// Each mistake becomes its sentence through MistakeWords, in order, so a whole review compares as
// one vector of strings.
std::vector<std::string> Said(const std::vector<Mistake> &mistakes) {
    std::vector<std::string> said;
    for (const Mistake &mistake : mistakes)
        said.push_back(MistakeWords(mistake).toStdString());
    return said;
}

} // namespace

TEST(GameReview, TheFixedGameHasTwoMistakesOfTheWhitePlayer) {
    const ReviewedGame game = BlackburneShillingGame();
    ASSERT_EQ(game.moves.size(), 14u);
    const std::vector<Mistake> mistakes =
        FindMistakes(game, Answers(BlackburneShillingJudgements()), true);
    EXPECT_EQ(Said(mistakes),
              (std::vector<std::string>{
                  "Lance 4: você jogou cavalo de F3 toma peão em E5; melhor era cavalo de F3 "
                  "toma cavalo em D4; você perdeu cerca de um peão",
                  "Lance 5: você jogou cavalo de E5 toma peão em F7; melhor era bispo de C4 "
                  "toma peão em F7; você perdeu cerca de seis peões"}));
    ASSERT_EQ(mistakes.size(), 2u);
    // The better line, from the position before the mistake, legal move after move.
    EXPECT_EQ(mistakes[0].betterLine.size(), 3u);
    // The better line is 4.Nxd4 exd4 5.O-O, checked from the position before the mistake. Its
    // third move is the king from E1 to G1 with no promotion piece.
    EXPECT_EQ(mistakes[0].betterLine[2], (BoardMove{E1, G1, 0}));
    // Move 4 of White is half-move index 6, so the mistake's position is the one before
    // game.moves[6].
    EXPECT_EQ(mistakes[0].before.position, game.moves[6].before.position);
    // Black's own mistake is heard only by a player who had Black.
    EXPECT_EQ(Said(FindMistakes(game, Answers(BlackburneShillingJudgements()), false)),
              (std::vector<std::string>{"Lance 3: você jogou cavalo de C6 para D4; melhor era "
                                        "cavalo de G8 para F6; você perdeu cerca de um peão"}));
}

TEST(GameReview, WhatCountsAsAMistakeAtTheFifthMove) {
    // The judgements of the position before 5.Nxf7 and after it, changed one case at a time.
    const struct {
        const char *name;
        const char *before, *after;
        const char *said; ///< the end of what is said of move 5, or "" for no mistake
    } cases[] = {
        {"a missed mate", "score mate 3 pv c4f7 e8d8 e5f7", "score cp 500 pv g5g2",
         "você deixou passar um mate em três lances"},
        {"a mate allowed", "score cp 120 pv c4f7 e8e7", "score mate 2 pv g5g2 h1f1",
         "você permitiu um mate em dois lances"},
        {"a slower mate is no mistake", "score mate 2 pv c4f7 e8e7", "score mate -4 pv g5g2", ""},
        {"less than a pawn is no mistake", "score cp 120 pv c4f7 e8e7", "score cp -50 pv g5g2", ""},
        {"a game already won stays won", "score cp 2500 pv c4f7 e8e7", "score cp -1200 pv g5g2",
         ""},
        {"each side's score is capped at ten pawns", "score cp 300 pv c4f7 e8e7",
         "score cp 2000 pv g5g2", "você perdeu cerca de treze peões"},
        {"no score, no judgement", "score cp 120 pv c4f7 e8e7", "pv g5g2", ""},
        {"the engine's own move", "score cp 120 pv e5f7 g5g2", "score cp 500 pv g5g2", ""},
        {"an illegal line is no better move", "score cp 120 pv c4c8", "score cp 500 pv g5g2", ""},
    };
    const ReviewedGame game = BlackburneShillingGame();
    for (const auto &c : cases) {
        std::vector<std::string> tails = BlackburneShillingJudgements();
        // Tails 8 and 9 judge the positions before and after 5.Nxf7. Each case replaces both of
        // them, and only the sentence that starts with "Lance 5:" is kept.
        tails[8] = c.before;
        tails[9] = c.after;
        std::string said;
        for (const std::string &words : Said(FindMistakes(game, Answers(tails), true)))
            if (words.rfind("Lance 5:", 0) == 0)
                said = words;
        // An empty expectation means no sentence about move 5 at all. Otherwise the sentence must
        // be longer than the expected words and end with them.
        if (std::string(c.said).empty())
            EXPECT_EQ(said, "") << c.name;
        else
            EXPECT_TRUE(said.size() > std::string(c.said).size() &&
                        said.compare(said.size() - std::string(c.said).size(), std::string::npos,
                                     c.said) == 0)
                << c.name << ": " << said;
    }
}

TEST(GameReview, JudgementsThatDoNotFitTheGameFindNothing) {
    const ReviewedGame game = BlackburneShillingGame();
    std::vector<EngineAnswer> answers = Answers(BlackburneShillingJudgements());
    // Without the answer for the final position there is one answer fewer than positions, and
    // FindMistakes then returns no mistake at all.
    answers.pop_back();
    EXPECT_TRUE(FindMistakes(game, answers, true).empty());
}

TEST(ReviewWords, PawnsAndCountsInWords) {
    const struct {
        int centipawns;
        const char *words;
    } pawns[] = {{100, "cerca de um peão"},    {149, "cerca de um peão"},
                 {150, "cerca de dois peões"}, {620, "cerca de seis peões"},
                 {40, "cerca de um peão"},     {2000, "cerca de vinte peões"}};
    // The cases fit rounding to the nearest pawn: 149 is one pawn and 150 is two. Anything under a
    // pawn, such as 40, is still said as one. Up to 2000 the number is not capped.
    for (const auto &c : pawns)
        EXPECT_EQ(PawnsInWords(c.centipawns).toStdString(), c.words) << c.centipawns;
    EXPECT_EQ(MistakeCountWords(0).toStdString(), "nenhum erro");
    EXPECT_EQ(MistakeCountWords(1).toStdString(), "um erro");
    EXPECT_EQ(MistakeCountWords(3).toStdString(), "três erros");
    // AnalysisDoneWords makes its possessive agree with the count, singular for 0 and 1 and plural
    // for 2.
    EXPECT_EQ(AnalysisDoneWords(0).toStdString(), "Análise pronta: nenhum erro seu.");
    EXPECT_EQ(AnalysisDoneWords(1).toStdString(), "Análise pronta: um erro seu.");
    EXPECT_EQ(AnalysisDoneWords(2).toStdString(), "Análise pronta: dois erros seus.");
    EXPECT_EQ(CountWords(25).toStdString(), "25");
}
