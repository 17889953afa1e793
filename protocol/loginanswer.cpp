/*
 * Builds and reads the login page's replies. Read tries the cases in order: whole-body refusal
 * words, an empty body, the leading words that carry a message, a wait reply recognised by its
 * second field, and last a non-negative code with a name and session. Accepted, Told and Waiting
 * build the forms that Read recognises.
 */
#include "loginanswer.h"

#include "fieldtext.h"

namespace LoginAnswer {

std::string Accepted(int code, std::string_view name, std::string_view session) {
    std::string reply = std::to_string(code) + Separator + std::string(name);
    // The session field is written only when it is non-empty, so a server without sessions sends
    // two fields.
    if (!session.empty())
        reply.append(1, Separator).append(session);
    return reply;
}

std::string Told(std::string_view word, std::string_view message) {
    return std::string(word) + Separator + std::string(message);
}

std::string WaitText(int seconds) {
    // One second reads "1 segundo."; every other count uses "segundos.".
    return "Muitas tentativas. Tente de novo em " + std::to_string(seconds) +
           (seconds == 1 ? " segundo." : " segundos.");
}

std::string Waiting(int seconds) {
    // For example, Waiting(30) gives "Muitas tentativas. Tente de novo em 30 segundos.\tWAIT\t30".
    return WaitText(seconds) + Separator + std::string(Wait) + Separator + std::to_string(seconds);
}

Reading Read(std::string_view body) {
    Reading reading;
    // Trailing line ends are removed before the exact comparisons below, so "NOPASS\r\n" is still
    // a refusal.
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
        body.remove_suffix(1);
    if (body == NoUser || body == NoPass) {
        reading.kind = Reading::Refused;
        return reading;
    }
    if (body == NotStored) {
        reading.kind = Reading::NotStored;
        return reading;
    }
    // A body made only of line ends is also Empty after the trimming above.
    if (body.empty())
        return reading;
    const std::string_view word = FieldOf(body, Separator, 0);
    // Only field 0 is matched, so a bare "DISABLED" with no TAB still counts and gets an empty
    // message.
    for (const auto &[told, kind] : {std::pair{Disabled, Reading::Disabled},
                                     std::pair{MustChangePassword, Reading::MustChangePassword},
                                     std::pair{NewPasswordRefused, Reading::NewPasswordRefused}})
        if (word == told) {
            reading.kind = kind;
            reading.message = FieldOf(body, Separator, 1);
            return reading;
        }
    reading.codeField = FieldOf(body, Separator, 0);
    const auto code = WholeNumberOf(reading.codeField);
    // A user may be named "WAIT": the word counts only after words, never after a code.
    if (!code && FieldOf(body, Separator, 1) == Wait) {
        reading.kind = Reading::Wait;
        reading.message = reading.codeField;
        reading.codeField.clear();
        // A missing or unreadable number of seconds becomes 0.
        reading.waitSeconds = WholeNumberOf(FieldOf(body, Separator, 2)).value_or(0);
        return reading;
    }
    // codeField keeps field 0 as received, so an Unreadable reading can still show what arrived.
    if (!code || *code < 0) {
        reading.kind = Reading::Unreadable;
        return reading;
    }
    reading.kind = Reading::Accepted;
    reading.code = *code;
    // The name may be empty. A missing third field leaves the session empty.
    reading.name = FieldOf(body, Separator, 1);
    reading.session = FieldOf(body, Separator, 2);
    return reading;
}

} // namespace LoginAnswer
