#include "socketerror.h"

#include <gtest/gtest.h>

TEST(SocketError, TextIsNumberColonDescriptionOrUnknown) {
    const std::pair<int, const char *> cases[] = {
        {10004, "10004:Interrupted system call"},
        {10060, "10060:Connection timed out"},
        {10061, "10061:Connection refused"},
        {11001, "11001:Host not found"},
        {11004, "11004:Valid name, no data record of requested type"},
        {10003, "Unknown Error No. 10003"},
        {0, "Unknown Error No. 0"},
    };
    for (auto [code, text] : cases)
        EXPECT_EQ(SocketErrorText(code), QString(text)) << code;
}

TEST(SocketError, QtErrorsMapToTheirWindowsSocketsNumbers) {
    EXPECT_EQ(SocketErrorCode(QAbstractSocket::ConnectionRefusedError), 10061);
    EXPECT_EQ(SocketErrorCode(QAbstractSocket::HostNotFoundError), 11001);
    EXPECT_EQ(SocketErrorCode(QAbstractSocket::SocketTimeoutError), 10060);
}

TEST(SocketError, AbortIsASocketErrorCarryingItsText) {
    try {
        throw ESocketAbort(QStringLiteral("Socket capture aborted"));
    } catch (const ESocketError &error) {
        EXPECT_EQ(error.Text(), "Socket capture aborted");
        EXPECT_EQ(error.Code(), 0);
    }
}
