/*
 * Turns the presence table's users into list item texts, into the steps that bring a shown list in
 * line with the table, and into the sentences said of arrivals, departures and accepted
 * invitations. UserListSteps first matches the item count at the end of the list. It then rewrites
 * only the items whose text changed, so clips play only for changes. Arrivals and departures
 * compare two lists by user code.
 */
#include "userlist.h"

#include "presenceline.h"
#include "timecontrolwords.h"

QString UserItemText(const TUser &user) {
    // With no game the state is not looked at, and the item is just the name.
    if (user.Game == 0)
        return user.Name;
    switch (user.State) {
    case PresenceLine::State::Waiting:
        return user.Name + QStringLiteral(" Aguarde a confirmação.");
    case PresenceLine::State::Invited:
        // The player hears the time control before accepting it.
        if (user.Control.Limited())
            return user.Name + QStringLiteral(" Convite de jogo, ") +
                   TimeControlWords(user.Control) +
                   (user.Rated ? QStringLiteral(", valendo rating") : QString()) +
                   QStringLiteral(", para aceitar pressione enter.");
        return user.Name + QStringLiteral(" Convite de jogo, para aceitar pressione enter.");
    default:
        return user.Name;
    }
}

QVector<UserListStep> UserListSteps(const QStringList &items, const QVector<TUser> &users) {
    QVector<UserListStep> steps;
    QStringList shown = items;
    // Counts are matched at the end only, and users are not tracked by code here, so the loop
    // below rewrites any position that now holds another user. Items [Ana, Bia] with users [Bia]
    // give a RemoveLast and then SetText 0 "Bia".
    while (shown.size() > users.size()) {
        shown.removeLast();
        steps.append({UserListStep::RemoveLast, 0, {}, QStringLiteral("tchau.wav")});
    }
    while (shown.size() < users.size()) {
        shown.append(QString());
        steps.append({UserListStep::Append, 0, {}, QStringLiteral("ola.wav")});
    }
    for (int i = 0; i < users.size(); ++i) {
        const QString text = UserItemText(users[i]);
        if (shown[i] == text)
            continue;
        // The clip follows from the text: a text holding "onvite de jogo", as UserItemText writes
        // for an invitation, plays convite.wav.
        const bool invitation = text.contains(QStringLiteral("onvite de jogo"));
        steps.append({UserListStep::SetText, i, text,
                      invitation ? QStringLiteral("convite.wav") : QString()});
    }
    return steps;
}

namespace {

/// The names of the users of `users` whose code is not among `others`.
QStringList NamesNotAmong(const QVector<TUser> &users, const QVector<TUser> &others) {
    // The codes of `others` go into a set, so each user of `users` is checked by code alone,
    // whatever its name.
    QSet<int> known;
    for (const TUser &user : others)
        known.insert(user.Code);
    QStringList names;
    for (const TUser &user : users)
        if (!known.contains(user.Code))
            names.append(user.Name);
    return names;
}

/// "Ana entrou.", "Ana e Bia entraram.", "Ana, Bia e Caio entraram."; empty for no names.
QString NamesWithVerb(QStringList names, const QString &singular, const QString &plural) {
    if (names.isEmpty())
        return {};
    if (names.size() == 1)
        return names.constFirst() + QLatin1Char(' ') + singular;
    // With [Ana, Bia, Caio], Caio is taken off and the rest join as "Ana, Bia", giving "Ana, Bia e
    // Caio entraram.".
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last + QLatin1Char(' ') +
           plural;
}

} // namespace

QString ArrivalsText(const QVector<TUser> &before, const QVector<TUser> &after) {
    // Arrivals are the users of `after` whose code is not in `before`; departures below swap the
    // two lists.
    return NamesWithVerb(NamesNotAmong(after, before), QStringLiteral("entrou."),
                         QStringLiteral("entraram."));
}

QString DeparturesText(const QVector<TUser> &before, const QVector<TUser> &after) {
    return NamesWithVerb(NamesNotAmong(before, after), QStringLiteral("saiu."),
                         QStringLiteral("saíram."));
}

QVector<TUser> AcceptedGamesToStart(const QVector<TUser> &users, const QSet<int> &startedGames) {
    QVector<TUser> accepted;
    // Started games are matched by game number, so a game already started here is not returned
    // again on later pings.
    for (const TUser &user : users)
        if (user.Game != 0 && user.State == PresenceLine::State::Accepted &&
            !startedGames.contains(user.Game))
            accepted.append(user);
    return accepted;
}

QString AcceptedControlText(const QString &name, const TimeControl &invited,
                            const TimeControl &accepted) {
    // An unchanged control says nothing, and a control with no limit gets its own sentence before
    // TimeControlWords is used.
    if (accepted == invited)
        return {};
    if (!accepted.Limited())
        return QStringLiteral("%1 aceitou sem relógio: a partida não terá relógio.").arg(name);
    return QStringLiteral("%1 aceitou com outro relógio: a partida será de %2.")
        .arg(name, TimeControlWords(accepted));
}
