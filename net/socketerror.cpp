/*
 * Turns socket failures into Windows Sockets error numbers and texts, and defines how the
 * exception carrying them is built. SocketErrorCode maps a Qt socket error to a number, and
 * SocketErrorText looks a number up in kSocketErrors to build the "number:description" text. The
 * table is constant and searched linearly, so the functions share no state and can be called in
 * any order.
 */
#include "socketerror.h"

namespace {

// One table row: an error number and its fixed description, held as a string literal, so the table
// owns no memory.
struct CodeText {
    int code;
    const char *text;
};

// The standard descriptions of the Windows Sockets 1.1 error numbers. Callers and logs have
// always shown these texts, so a failure reads the same whatever the platform underneath.
constexpr CodeText kSocketErrors[] = {
    {10004, "Interrupted system call"},
    {10009, "Bad file number"},
    {10013, "Permission denied"},
    {10014, "Bad address"},
    {10022, "Invalid argument"},
    {10024, "Too many open files"},
    {10035, "Operation would block"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on non-socket"},
    {10039, "Destination address required"},
    {10040, "Message too long"},
    {10041, "Protocol wrong type for socket"},
    {10042, "Bad protocol option"},
    {10043, "Protocol not supported"},
    {10044, "Socket type not supported"},
    {10045, "Operation not supported on socket"},
    {10046, "Protocol family not supported"},
    {10047, "Address family not supported by protocol family"},
    {10048, "Address already in use"},
    {10049, "Can't assign requested address"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Network dropped connection on reset"},
    {10053, "Software caused connection abort"},
    {10054, "Connection reset by peer"},
    {10055, "No buffer space available"},
    {10056, "Socket is already connected"},
    {10057, "Socket is not connected"},
    {10058, "Can't send after socket shutdown"},
    {10059, "Too many references: can't splice"},
    {10060, "Connection timed out"},
    {10061, "Connection refused"},
    {10062, "Too many levels of symbolic links"},
    {10063, "File name too long"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {10066, "Directory not empty"},
    {10067, "Too many processes"},
    {10068, "Too many users"},
    {10069, "Disk quota exceeded"},
    {10070, "Stale NFS file handle"},
    {10071, "Too many levels of remote in path"},
    {10091, "Network subsystem is unusable"},
    {10092, "Winsock DLL cannot support this application"},
    {10093, "Winsock not initialized"},
    {10101, "Disconnect"},
    {11001, "Host not found"},
    {11002, "Non-authoritative host not found"},
    {11003, "Non-recoverable error"},
    {11004, "Valid name, no data record of requested type"},
};

} // namespace

// runtime_error keeps narrow text, so the QString is stored as its UTF-8 form; Text() decodes it
// again with fromUtf8, so non-ASCII text comes back unchanged. A code of 0 means no Windows
// Sockets number lies behind the text.
ESocketError::ESocketError(const QString &text, int code)
    : std::runtime_error(text.toStdString()), m_code(code) {}

// The first entry with the number wins. For example, 10061 gives "10061:Connection refused", with
// no blank after the colon.
QString SocketErrorText(int code) {
    for (const CodeText &entry : kSocketErrors)
        if (entry.code == code)
            return QString::number(code) + QLatin1Char(':') + QLatin1String(entry.text);
    // Any number not in the table, 0 and negatives included, lands here: 42 gives "Unknown Error
    // No. 42".
    return QStringLiteral("Unknown Error No. ") + QString::number(code);
}

int SocketErrorCode(QAbstractSocket::SocketError error) {
    // Every value returned below is a number in kSocketErrors, so SocketErrorText of the result
    // always finds a description and never falls back to "Unknown Error No.".
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return 10061;
    case QAbstractSocket::RemoteHostClosedError:
        return 10054;
    case QAbstractSocket::HostNotFoundError:
        return 11001;
    case QAbstractSocket::SocketAccessError:
        return 10013;
    case QAbstractSocket::SocketResourceError:
        return 10055;
    case QAbstractSocket::SocketTimeoutError:
        return 10060;
    case QAbstractSocket::DatagramTooLargeError:
        return 10040;
    case QAbstractSocket::NetworkError:
        return 10050;
    case QAbstractSocket::AddressInUseError:
        return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return 10045;
    // A temporary failure is reported as 10035, "Operation would block".
    case QAbstractSocket::TemporaryError:
        return 10035;
    // Every Qt error not named above, the unknown error included, becomes 10053, "Software caused
    // connection abort".
    default:
        return 10053; // any other failure of an open connection
    }
}
