#pragma once

#include "gamedatabase.h"
#include "pagereply.h"

/// The reply to a change of the database: "OK", or a refusal saying what kept it from
/// being made. The programs do not read these replies; the status is for hosts and tests.
PageReply OutcomeReply(GameDatabase::Outcome outcome);
