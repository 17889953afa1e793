#include "userlist.h"

#include <gtest/gtest.h>

namespace {

/// Applies the steps to the items as the window does and returns the clips heard, in order.
QStringList Apply(QStringList &items, const QVector<TUser> &users) {
    QStringList clips;
    for (const UserListStep &step : UserListSteps(items, users)) {
        if (step.kind == UserListStep::RemoveLast)
            items.removeLast();
        else if (step.kind == UserListStep::Append)
            items.append(QString());
        else
            items[step.index] = step.text;
        if (!step.clip.isEmpty())
            clips.append(step.clip);
    }
    return clips;
}

TEST(UserList, ItemTextsTellTheInvitationsState) {
    EXPECT_EQ(UserItemText({5, "Ana", 1, 0}), "Ana");
    EXPECT_EQ(UserItemText({5, "Ana", 0, 9}), "Ana Aguarde a confirmação.");
    EXPECT_EQ(UserItemText({5, "Ana", 1, 9}), "Ana Convite de jogo, para aceitar pressione enter.");
    EXPECT_EQ(UserItemText({5, "Ana", 2, 9}), "Ana");
    EXPECT_EQ(UserItemText({5, "Ana", 7, 9}), "Ana");
}

TEST(UserList, ArrivalsDeparturesAndInvitationsEachSoundOnce) {
    QStringList items;
    // Two users arrive at once: two items, "ola.wav" twice.
    EXPECT_EQ(Apply(items, {{5, "Ana", 0, 0}, {6, "Bia", 0, 0}}),
              QStringList({"ola.wav", "ola.wav"}));
    EXPECT_EQ(items, QStringList({"Ana", "Bia"}));
    // Nothing changed: silence.
    EXPECT_TRUE(Apply(items, {{5, "Ana", 0, 0}, {6, "Bia", 0, 0}}).isEmpty());
    // Bia invites: "convite.wav" the first time only.
    EXPECT_EQ(Apply(items, {{5, "Ana", 0, 0}, {6, "Bia", 1, 40}}), QStringList({"convite.wav"}));
    EXPECT_TRUE(Apply(items, {{5, "Ana", 0, 0}, {6, "Bia", 1, 40}}).isEmpty());
    // The user invites Ana: her item changes without a sound.
    EXPECT_TRUE(Apply(items, {{5, "Ana", 0, 41}, {6, "Bia", 1, 40}}).isEmpty());
    EXPECT_EQ(items[0], "Ana Aguarde a confirmação.");
    // Ana leaves; Bia's invitation now stands in item 0 and is heard again there.
    EXPECT_EQ(Apply(items, {{6, "Bia", 1, 40}}), QStringList({"tchau.wav", "convite.wav"}));
    EXPECT_EQ(items, QStringList({"Bia Convite de jogo, para aceitar pressione enter."}));
    // An error page empties the table: every item leaves with "tchau.wav".
    EXPECT_EQ(Apply(items, {}), QStringList({"tchau.wav"}));
    EXPECT_TRUE(items.isEmpty());
}

TEST(UserList, AnAcceptedGameIsStartedOnce) {
    const QVector<TUser> users = {{5, "Ana", 2, 40}, {6, "Bia", 1, 41}, {7, "Caio", 2, 0}};
    const QVector<TUser> first = AcceptedGamesToStart(users, {});
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].Game, 40);
    EXPECT_TRUE(AcceptedGamesToStart(users, {40}).isEmpty());
}

TEST(UserList, AnAcceptanceWithoutTheInvitedClockIsSaid) {
    const TimeControl none;
    const TimeControl tenPlusFive{600000, 5000};
    const TimeControl five{300000, 0};
    EXPECT_EQ(AcceptedControlText("Ana", tenPlusFive, tenPlusFive), QString());
    EXPECT_EQ(AcceptedControlText("Ana", none, none), QString());
    EXPECT_EQ(AcceptedControlText("Ana", tenPlusFive, none),
              "Ana aceitou sem relógio: a partida não terá relógio.");
    EXPECT_EQ(AcceptedControlText("Ana", tenPlusFive, five),
              "Ana aceitou com outro relógio: a partida será de 5 minutos.");
}

} // namespace
