// The login page's reply: every body gives an outcome, an empty one is never accepted, and
// one that is not accepted has a message for the player.

#include "fuzzinput.h"
#include "loginreply.h"
#include "replytext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    TPageReply reply;
    reply.ok = true;
    reply.body = DecodeReplyText(
        QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    const LoginOutcome outcome = ReadLoginReply(reply);
    if (outcome.kind == LoginOutcome::Accepted)
        FUZZ_CHECK(!reply.body.isEmpty());
    else
        FUZZ_CHECK(!outcome.message.isEmpty());
    return 0;
}
