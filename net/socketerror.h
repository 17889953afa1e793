#pragma once

#include <QAbstractSocket>
#include <QString>
#include <stdexcept>

/// A failed network operation of `TSocketBase` or `THttpClient`. The text is one of the fixed
/// texts of the socket base ("Connection Failed", "Timed out waiting for response", ...) or a
/// socket error written as its Windows Sockets number, ":" and its description.
class ESocketError : public std::runtime_error {
public:
    /// An error with the given text; `code` is the Windows Sockets error number behind it, or 0.
    explicit ESocketError(const QString &text, int code = 0);

    /// The error text as a QString.
    QString Text() const { return QString::fromUtf8(what()); }

    /// The Windows Sockets error number behind the failure, 0 when there is none.
    int Code() const { return m_code; }

private:
    int m_code;
};

/// A read, send or wait cut off by a cancel or a time-out.
class ESocketAbort : public ESocketError {
public:
    using ESocketError::ESocketError;
};

/// "number:description" for a Windows Sockets 1.1 error number (10004 to 11004), or
/// "Unknown Error No. " and the number for any other.
QString SocketErrorText(int code);

/// The Windows Sockets error number that stands for a Qt socket error.
int SocketErrorCode(QAbstractSocket::SocketError error);
