// The HTTP client's reading of a reply, fed as a byte stream in pieces the way a socket
// delivers it: the head is read line by line from the receive queue, the body is whatever
// remains. No byte is lost or read twice, and the body always decodes.

#include "fifobuffer.h"
#include "fuzzinput.h"
#include "replyhead.h"
#include "replytext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte sets the size of the pieces the bytes arrive in.
    const qsizetype pieceSize = data[0] % 16 + 1;
    const QByteArray stream(reinterpret_cast<const char *>(data + 1),
                            static_cast<qsizetype>(size - 1));
    qsizetype arrived = 0;
    TFifoBuffer input;
    const auto receivePiece = [&] {
        input.Append(stream.mid(arrived, pieceSize));
        arrived = qMin(arrived + pieceSize, stream.size());
    };

    // As the socket's ReadLn: wait for a line end or the close, then take the line.
    qsizetype readInHead = 0;
    const auto readLine = [&] {
        while (input.IndexOf('\n') < 0 && arrived < stream.size())
            receivePiece();
        const qsizetype lineEnd = input.IndexOf('\n');
        const QByteArray line = lineEnd >= 0 ? input.Take(lineEnd + 1) : input.TakeAll();
        readInHead += line.size();
        return line;
    };

    while (input.Size() < 3 && arrived < stream.size())
        receivePiece();
    TReplyHead head;
    if (input.Peek(3) == "HTT") {
        head = ReadReplyHead(readLine);
        FUZZ_CHECK(head.status >= 0);
        FUZZ_CHECK(head.values.contentLength >= -1);
        FUZZ_CHECK(head.header.size() <= readInHead);
    }
    QByteArray body = input.TakeAll();
    while (arrived < stream.size()) {
        receivePiece();
        body += input.TakeAll();
    }
    FUZZ_CHECK(readInHead + body.size() == stream.size());
    FUZZ_CHECK(stream.endsWith(body));
    const QString text = DecodeReplyText(body);
    FUZZ_CHECK(body.isEmpty() == text.isEmpty());
    return 0;
}
