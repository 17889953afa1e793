// The rematch of a finished game: offered by one player, answered by the other within the
// offer's lifetime, made once by the server with the colours swapped, and refused cleanly
// whenever it does not fit.

#include "pagesfixture.h"
#include "rematchpage.h"
#include "rematchreply.h"
#include "requestbodies.h"
#include "sessionguard.h"
#include "sessiontable.h"

using namespace std::chrono_literals;
namespace RematchAct = Rematch::Act;
using Rematch::State;

// Each test starts with one rated game, Ana white against Bia, under control {300'000, 2'000}; it
// is invited and accepted but not finished, and number and file name it.
class RematchPageTest : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        ana = AddUser("ana", "Ana");
        bia = AddUser("bia", "Bia");
        int invitation = 0;
        ASSERT_EQ(database.CreateInvitation(ana, bia, &invitation, {300'000, 2'000}, true),
                  GameDatabase::Outcome::Done);
        ASSERT_EQ(database.AcceptInvitation(invitation, {300'000, 2'000}, true),
                  GameDatabase::Outcome::Done);
        number = invitation;
        file = std::to_string(number) + ".txt";
    }

    /// Both players moved, then black resigned.
    void FinishGame() {
        // Every line must be taken; the game must be over before a rematch offer fits, as the
        // second test shows.
        for (const char *line : {"0-PLAY-E2E4-1", "1-PLAY-E7E5-1", "1-ABANDON-"})
            ASSERT_EQ(relay.Append("arq=" + file + "&msg=" + line + "&").body, "OK") << line;
    }
    /// The act of white (0) or black (1); the reply's body, or the refusal's reason.
    std::string Do(int player, std::string_view act) {
        // The status is folded into the string so that a single EXPECT_EQ can compare a success
        // body or a refusal; the refusal text only counts when the status is not 200.
        const PageReply reply = rematch.Act(RequestBody::Rematch(file, player == 0, act));
        return reply.status == 200 ? reply.body
                                   : std::to_string(reply.status) + " " + reply.refusal;
    }
    // The expected body for a state, built with Rematch::WriteReply so tests compare against its
    // format and not against a literal.
    static std::string Says(State state, int game = 0) {
        return Rematch::WriteReply({state, game});
    }

    RematchPage rematch{database, clock};
    int ana = 0;
    int bia = 0;
    int number = 0;
    std::string file;
};

TEST_F(RematchPageTest, AnAcceptedOfferMakesOneGameWithTheColoursSwapped) {
    FinishGame();
    // Before any offer, a read gives None.
    EXPECT_EQ(Do(0, RematchAct::Read), Says(State::None));
    EXPECT_EQ(Do(0, RematchAct::Offer), Says(State::OfferedByCaller));
    // States are told from the caller's side: white's offer reads OfferedByCaller to white and
    // OfferedToCaller to black.
    EXPECT_EQ(Do(1, RematchAct::Read), Says(State::OfferedToCaller));
    const std::string accepted = Do(1, RematchAct::Accept);
    const auto reply = Rematch::ParseReply(accepted);
    ASSERT_TRUE(reply) << accepted;
    ASSERT_EQ(reply->state, State::Made);
    // The other player's read after the rematch is made returns the same Made reply, game number
    // included.
    EXPECT_EQ(Do(0, RematchAct::Read), accepted) << "the offerer's window finds the same game";

    const auto made = database.Game(reply->game);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->white, bia);
    EXPECT_EQ(made->black, ana);
    // The new game keeps the control and the rating of the finished one.
    EXPECT_EQ(made->control, (TimeControl{300'000, 2'000}));
    EXPECT_TRUE(made->rated);
    EXPECT_EQ(made->stage, GameStage::Started) << "both windows start on it at once";
    // RematchOf links the finished game to the one that was made.
    EXPECT_EQ(database.RematchOf(number), reply->game);

    // A second acceptance, racing or late, makes nothing more.
    EXPECT_EQ(Do(1, RematchAct::Accept), "409 the rematch was made already");
    EXPECT_EQ(Do(1, RematchAct::Offer), "409 the rematch was made already");
    // The database refuses a second rematch on its own, so the one-game rule holds below the page
    // too.
    EXPECT_EQ(database.CreateRematch(number), GameDatabase::Outcome::Refused);
    // Two games in all: the finished one and its single rematch.
    EXPECT_EQ(*database.GameCount(), 2);
}

TEST_F(RematchPageTest, OffersThatDoNotFitAreRefusedAndChangeNothing) {
    // Before the game ends, every act is refused for that reason first, whatever the act is.
    EXPECT_EQ(Do(0, RematchAct::Offer), "409 the game is not over");
    EXPECT_EQ(Do(1, RematchAct::Accept), "409 the game is not over");
    FinishGame();
    EXPECT_EQ(Do(1, RematchAct::Accept), "409 no rematch was offered to the caller");
    EXPECT_EQ(Do(0, RematchAct::Decline), "409 no rematch was offered to the caller");
    // An unknown act is malformed input (400), unlike acts that do not fit the state (409).
    EXPECT_EQ(Do(0, "jogar"), "400 txtact is not a rematch act");
    EXPECT_EQ(Do(0, RematchAct::Offer), Says(State::OfferedByCaller));
    EXPECT_EQ(Do(0, RematchAct::Offer), "409 the caller offered a rematch already");
    EXPECT_EQ(Do(1, RematchAct::Offer), "409 the opponent's offer waits for the caller's answer");
    EXPECT_EQ(Do(0, RematchAct::Accept), "409 no rematch was offered to the caller")
        << "nobody accepts an own offer";
    EXPECT_EQ(Do(1, RematchAct::Decline), Says(State::Declined));
    EXPECT_EQ(Do(0, RematchAct::Read), Says(State::Declined));
    // After a decline the offerer still counts as having offered, so offering again is refused and
    // there is nothing left to accept.
    EXPECT_EQ(Do(0, RematchAct::Offer), "409 the caller offered a rematch already");
    EXPECT_EQ(Do(1, RematchAct::Accept), "409 no rematch was offered to the caller");
    EXPECT_FALSE(database.RematchOf(number));
    EXPECT_EQ(*database.GameCount(), 1);
}

TEST_F(RematchPageTest, AnOfferLapsesAfterItsLifetimeAndALeavingPlayerEndsIt) {
    FinishGame();
    EXPECT_EQ(Do(1, RematchAct::Offer), Says(State::OfferedByCaller));
    // One millisecond before OfferLifetimeMs has passed the offer still stands; once the full
    // lifetime has passed it reads Lapsed to both players.
    clock.Advance(std::chrono::milliseconds(Rematch::OfferLifetimeMs) - 1ms);
    EXPECT_EQ(Do(0, RematchAct::Read), Says(State::OfferedToCaller));
    clock.Advance(1ms);
    EXPECT_EQ(Do(1, RematchAct::Read), Says(State::Lapsed));
    EXPECT_EQ(Do(0, RematchAct::Accept), "409 the offer lapsed");
    EXPECT_EQ(Do(0, RematchAct::Read), Says(State::Lapsed));

    // The other may still offer; leaving withdraws that offer.
    EXPECT_EQ(Do(0, RematchAct::Offer), Says(State::OfferedByCaller));
    // Leave gives the leaver None and the opponent OpponentLeft, and the leaver's open offer is
    // gone with it.
    EXPECT_EQ(Do(0, RematchAct::Leave), Says(State::None));
    EXPECT_EQ(Do(1, RematchAct::Read), Says(State::OpponentLeft));
    EXPECT_EQ(Do(1, RematchAct::Accept), "409 no rematch was offered to the caller");
    EXPECT_FALSE(database.RematchOf(number));
}

TEST_F(RematchPageTest, OnlyTheGamesPlayersActEachAsItsOwnSide) {
    FinishGame();
    const int caio = AddUser("caio", "Caio");
    SessionTable sessions(clock);
    SessionGuard guard(sessions, database);
    // Begins a fresh session for user and asks SessionGuard whether it may act as white or black
    // in this game; gives the refusal's status, or 200 when there is none.
    const auto check = [&](int user, bool white) {
        const auto token = sessions.Begin(user);
        EXPECT_TRUE(token);
        const GamePageRequest request = ReadGamePageRequest(
            RequestBody::Rematch(file, white, RematchAct::Offer), BodyFields::Rematch);
        const auto refusal = guard.GamePage(request, token.value_or(""), true);
        return refusal ? refusal->status : 200;
    };
    EXPECT_EQ(check(caio, true), 403) << "a third user";
    EXPECT_EQ(check(caio, false), 403);
    // Bia plays this game as black, so claiming white is refused even for her.
    EXPECT_EQ(check(bia, true), 403) << "black acting as white";
    EXPECT_EQ(check(ana, true), 200);
    EXPECT_EQ(check(bia, false), 200);
}
