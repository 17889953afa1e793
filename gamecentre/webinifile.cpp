/*
 * Builds an INI reader from a fetched page, reading the body only when the request succeeded.
 */
#include "webinifile.h"

TWebIniFile::TWebIniFile(const QString &url, int timeOut) : TWebIniFile(GetPage(url, timeOut)) {}

TWebIniFile::TWebIniFile(const TPageReply &reply) {
    Loaded = reply.ok;
    Error = reply.error;
    if (Loaded)
        LoadFromText(reply.body);
}
