/*
 * Fills a PresenceTable from a presence reply: short replies are ignored, and the rest replaces
 * Users line by line as PresenceLine::Read gives them.
 */
#include "presencetable.h"

#include "presenceline.h"
#include "wiretext.h"

void PresenceTable::LoadUsers(const QString &reply) {
    if (reply.size() <= static_cast<qsizetype>(PresenceLine::LongestFailedReply))
        return;
    Users.clear();
    const std::string text = Utf8(reply);
    for (const std::string_view line : PresenceLine::Lines(text)) {
        const PresenceLine::Entry entry = PresenceLine::Read(line);
        if (entry.code <= 0)
            continue;
        if (entry.code == UserCode) {
            UserName = QtText(entry.name);
            continue;
        }
        // Past kCapacity further users are dropped, but the loop goes on, so the user's own line
        // still updates UserName wherever it stands.
        if (Users.size() >= kCapacity)
            continue;
        Users.append({entry.code, QtText(entry.name), entry.state, entry.game,
                      ParseTimeControl(entry.timeControl).value_or(TimeControl{}), entry.rated,
                      QtText(entry.rating)});
    }
}
