/*
 * Builds each page's form body by choosing one of the BodyFields orders and passing the values in
 * that same order to BuildFormBody. Where a page has optional parts (a wait, a rating class, a
 * clock, a rated or private game), the builder picks the order that holds exactly the fields those
 * parts need. SideField and WhiteOfSideField translate a side to and from the txtid text that the
 * game-page bodies carry.
 */
#include "requestbodies.h"

#include "relayline.h"

std::string_view SideField(bool white) {
    return white ? "1" : "2";
}

// SideField(true) is "1" and SideField(false) is "2"; this is its inverse, and any other text, "0"
// included, gives nothing.
std::optional<bool> WhiteOfSideField(std::string_view field) {
    if (field == SideField(true))
        return true;
    if (field == SideField(false))
        return false;
    return std::nullopt;
}

namespace RequestBody {

std::string Login(std::string_view login, std::string_view password) {
    return BuildFormBody(BodyFields::Login, {login, password});
}

std::string PasswordChange(std::string_view login, std::string_view password,
                           std::string_view newPassword) {
    return BuildFormBody(BodyFields::PasswordChange, {login, password, newPassword});
}

std::string Ping(int code, int waitSeconds, std::string_view speedKey) {
    const std::string codeText = std::to_string(code);
    const std::string wait = std::to_string(waitSeconds);
    // A wait counts only above 0; Ping(7, 20) gives the fields 7, "ping", "20", and adding a key
    // appends txtclasse after espera.
    if (waitSeconds > 0 && !speedKey.empty())
        return BuildFormBody(BodyFields::PingWaitingClass, {codeText, Act::Ping, wait, speedKey});
    if (waitSeconds > 0)
        return BuildFormBody(BodyFields::PingWaiting, {codeText, Act::Ping, wait});
    if (!speedKey.empty())
        return BuildFormBody(BodyFields::PingClass, {codeText, Act::Ping, speedKey});
    // With neither a wait nor a key, the body is the CodeAct order, as Logoff's is.
    return BuildFormBody(BodyFields::CodeAct, {std::to_string(code), Act::Ping});
}

std::string Logoff(int code) {
    return BuildFormBody(BodyFields::CodeAct, {std::to_string(code), Act::Logoff});
}

std::string Invite(int code, int otherCode, const TimeControl &control, bool rated,
                   bool privateGame) {
    // A private game takes every InvitePrivate field; txtrating is "1" only when the game is rated
    // and the control is limited, so an unlimited private game is always sent casual.
    if (privateGame)
        return BuildFormBody(BodyFields::InvitePrivate,
                             {std::to_string(code), std::to_string(otherCode), Act::Invite,
                              FormatTimeControl(control),
                              rated && control.Limited() ? BodyFields::Rated : BodyFields::Casual,
                              BodyFields::PrivateGame});
    // A rated request without a limited clock falls through to the plain three-field body, so the
    // rating is dropped.
    if (rated && control.Limited())
        return BuildFormBody(BodyFields::InviteRated,
                             {std::to_string(code), std::to_string(otherCode), Act::Invite,
                              FormatTimeControl(control), BodyFields::Rated});
    if (!control.Limited())
        return BuildFormBody(BodyFields::TwoCodesAct,
                             {std::to_string(code), std::to_string(otherCode), Act::Invite});
    return BuildFormBody(
        BodyFields::InviteWithClock,
        {std::to_string(code), std::to_string(otherCode), Act::Invite, FormatTimeControl(control)});
}

std::string History(int player, long long page) {
    return BuildFormBody(BodyFields::HistoryPage, {std::to_string(player), std::to_string(page)});
}

std::string Ranking(std::string_view speedKey, long long page) {
    return BuildFormBody(BodyFields::RankingPage, {speedKey, std::to_string(page)});
}

std::string LiveGames(int code, bool all) {
    // With all set the act is todas, otherwise lista; the code goes in txtcod.
    return BuildFormBody(BodyFields::CodeAct,
                         {std::to_string(code), all ? Act::AllLiveGames : Act::OwnLiveGames});
}

std::string Cancel(int game) {
    return BuildFormBody(BodyFields::CodeAct, {std::to_string(game), Act::Cancel});
}

std::string Start(int game, int step, const TimeControl &control, bool rated) {
    // Makes the same choice as Invite, without privacy; the rated acceptance reuses InviteRated
    // because its fields match.
    if (rated && control.Limited())
        return BuildFormBody(BodyFields::InviteRated,
                             {std::to_string(game), std::to_string(step), Act::Start,
                              FormatTimeControl(control), BodyFields::Rated});
    if (!control.Limited())
        return BuildFormBody(BodyFields::TwoCodesAct,
                             {std::to_string(game), std::to_string(step), Act::Start});
    return BuildFormBody(BodyFields::StartWithClock, {std::to_string(game), std::to_string(step),
                                                      Act::Start, FormatTimeControl(control)});
}

std::string GameEnd(int game, int first, int second) {
    // The fields go in the order game, winner (0 for a draw), reporter, then the act.
    return BuildFormBody(BodyFields::GameEnd, {std::to_string(game), std::to_string(first),
                                               std::to_string(second), Act::End});
}

std::string RelayFilePath(std::string_view path, std::string_view fileName) {
    // ("\xadrez\games", "1234.txt") gives "\xadrez\games\1234.txt", and an empty path gives
    // "\1234.txt".
    std::string file(path);
    if (!file.ends_with('\\'))
        file += '\\';
    return file.append(fileName);
}

std::string RelayWrite(std::string_view relayFile, std::string_view line) {
    // The line goes out in wire form, so "Brancas=Ana Maria" is posted as "Brancas=Ana#Maria".
    return BuildFormBody(BodyFields::RelayWrite, {relayFile, RelayLine::WireForm(line)}, false);
}

std::string RelayWriteTakeback(std::string_view relayFile, std::string_view line) {
    // UnderstandsTakebackValue fills the third field, RelayLine::UnderstandsTakebackField.
    return BuildFormBody(
        BodyFields::RelayWriteTakeback,
        {relayFile, RelayLine::WireForm(line), RelayLine::UnderstandsTakebackValue}, false);
}

std::string RelayRead(std::string_view relayFile, long long index, int waitSeconds) {
    // As with Ping, a wait of 0 or less sends the two-field read without espera.
    if (waitSeconds > 0)
        return BuildFormBody(BodyFields::RelayReadWaiting,
                             {relayFile, std::to_string(index), std::to_string(waitSeconds)},
                             false);
    return BuildFormBody(BodyFields::RelayRead, {relayFile, std::to_string(index)}, false);
}

std::string Poll(std::string_view relayFileName, bool playerWhite) {
    // txtmsn is always sent, empty.
    return BuildFormBody(BodyFields::Poll, {relayFileName, SideField(playerWhite), ""});
}

std::string SetMove(std::string_view relayFileName, bool playerWhite, std::string_view move,
                    long long usedMs, std::string_view encodedPosition) {
    return BuildFormBody(BodyFields::SetMove, {relayFileName, SideField(playerWhite), move,
                                               std::to_string(usedMs), encodedPosition});
}

std::string Clock(std::string_view relayFileName, bool playerWhite) {
    return BuildFormBody(BodyFields::GamePage, {relayFileName, SideField(playerWhite)});
}

std::string Watch(int game, std::string_view act, long long index, int waitSeconds) {
    const std::string number = std::to_string(game);
    const std::string from = std::to_string(index);
    // A wait of 0 or less leaves espera out, as in RelayRead.
    if (waitSeconds <= 0)
        return BuildFormBody(BodyFields::Watch, {number, act, from});
    return BuildFormBody(BodyFields::WatchWaiting,
                         {number, act, from, std::to_string(waitSeconds)});
}

std::string Interrupt(std::string_view relayFileName, bool playerWhite) {
    // txtcmd carries InterruptCommand and txtmsg goes empty.
    return BuildFormBody(BodyFields::SetCommand,
                         {relayFileName, SideField(playerWhite), InterruptCommand, ""});
}

std::string Rematch(std::string_view relayFileName, bool playerWhite, std::string_view act) {
    // The act is one of Rematch::Act's values, passed unchanged as txtact.
    return BuildFormBody(BodyFields::Rematch, {relayFileName, SideField(playerWhite), act});
}

std::string TimeOver(std::string_view relayFileName, bool playerWhite, std::string_view date,
                     std::string_view time) {
    // The side is flipped because txtid names the winner: white running out of time sends "2".
    return BuildFormBody(BodyFields::TimeOver,
                         {relayFileName, SideField(!playerWhite), date, time});
}

} // namespace RequestBody
