#include "presencetable.h"

#include "textfields.h"
#include "wholenumbers.h"

#include <QRegularExpression>

void PresenceTable::LoadUsers(const QString &reply) {
    if (reply.size() <= 4)
        return;
    Users.clear();
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString &line : reply.split(lineEnd)) {
        const QChar tab = QLatin1Char('\t');
        const int code = ReadLeadingNumber(GetField(line, tab, 0));
        if (code <= 0)
            continue;
        if (code == UserCode) {
            UserName = GetField(line, tab, 1);
            continue;
        }
        if (Users.size() >= kCapacity)
            continue;
        Users.append({code, GetField(line, tab, 1), ReadLeadingNumber(GetField(line, tab, 2)),
                      ReadLeadingNumber(GetField(line, tab, 3))});
    }
}
