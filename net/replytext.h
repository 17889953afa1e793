#pragma once

#include <QByteArray>
#include <QString>

/// A reply body as text: UTF-8 when the bytes are valid UTF-8, otherwise Latin-1, so that a
/// server writing the older Windows code page still gives readable accented names.
QString DecodeReplyText(const QByteArray &bytes);
