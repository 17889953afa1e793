#include "loginanswer.h"

#include "fieldtext.h"

namespace LoginAnswer {

std::string Accepted(int code, std::string_view name, std::string_view session) {
    std::string reply = std::to_string(code) + Separator + std::string(name);
    if (!session.empty())
        reply.append(1, Separator).append(session);
    return reply;
}

Reading Read(std::string_view body) {
    Reading reading;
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
    if (body.empty())
        return reading;
    reading.codeField = FieldOf(body, Separator, 0);
    const auto code = WholeNumberOf(reading.codeField);
    if (!code || *code < 0) {
        reading.kind = Reading::Unreadable;
        return reading;
    }
    reading.kind = Reading::Accepted;
    reading.code = *code;
    reading.name = FieldOf(body, Separator, 1);
    reading.session = FieldOf(body, Separator, 2);
    return reading;
}

} // namespace LoginAnswer
