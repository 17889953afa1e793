#pragma once

#include "socketerror.h"

#include <QString>

/// Runs `action` and returns the text of the ESocketError it throws, or "no error".
template <class Action> QString ErrorOf(const Action &action) {
    try {
        action();
    } catch (const ESocketError &error) {
        return error.Text();
    }
    return QStringLiteral("no error");
}
