// The presence reply (LoadUsers) and the user list the centre shows from it: the table never
// holds more than its capacity or an entry without a positive code, and the list's steps,
// applied to the list, leave one item per entry with that entry's text.

#include "fuzzinput.h"
#include "openchallenges.h"
#include "presencetable.h"
#include "replytext.h"
#include "userlist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    PresenceTable table;
    table.UserCode = 7;
    table.LoadUsers(DecodeReplyText(
        QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size))));
    FUZZ_CHECK(table.UserCount() <= PresenceTable::kCapacity);
    for (const TUser &user : table.Users)
        FUZZ_CHECK(user.Code > 0 && user.Code != table.UserCode);
    // The challenge lines of the same reply: only whole, valid ones are kept.
    for (const OpenChallenge &challenge : ReadOpenChallenges(DecodeReplyText(
             QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)))))
        FUZZ_CHECK(challenge.Id > 0 && challenge.Opponent > 0 && challenge.Game >= 0 &&
                   (challenge.Player == 0 || challenge.Player == 1));

    QStringList items = {QStringLiteral("Ana"), QStringLiteral("Bia")};
    for (const UserListStep &step : UserListSteps(items, table.Users)) {
        switch (step.kind) {
        case UserListStep::RemoveLast:
            FUZZ_CHECK(!items.isEmpty());
            items.removeLast();
            break;
        case UserListStep::Append:
            items.append(step.text);
            break;
        case UserListStep::SetText:
            FUZZ_CHECK(step.index >= 0 && step.index < items.size());
            items[step.index] = step.text;
            break;
        }
    }
    FUZZ_CHECK(items.size() == table.UserCount());
    for (qsizetype i = 0; i < items.size(); ++i)
        FUZZ_CHECK(items[i] == UserItemText(table.Users[i]));
    AcceptedGamesToStart(table.Users, {});
    return 0;
}
