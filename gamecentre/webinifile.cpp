#include "webinifile.h"

#include "pagefetch.h"

TWebIniFile::TWebIniFile(const QString &url, int timeOut) {
    const TPageReply reply = GetPage(url, timeOut);
    Loaded = reply.ok;
    Error = reply.error;
    if (Loaded)
        LoadFromText(reply.body);
}
