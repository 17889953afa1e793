#pragma once

#include "centreplatform.h"
#include "ktlogin.h"
#include "playerdialogs.h"
#include "settingsstore.h"
#include "speaker.h"
#include "ticker.h"

#include <memory>

/// What the centre window is given: its clip queue, message boxes, browser, game-window
/// launcher, the presence cycle's timer and poster, the player's settings, and the address
/// of the game web server's site.
struct CentreServices {
    std::unique_ptr<Speaker> speaker;
    std::unique_ptr<PlayerDialogs> dialogs;
    std::unique_ptr<BrowserOpener> browser;
    std::unique_ptr<GameLauncher> launcher;
    std::unique_ptr<Ticker> pingTimer;
    /// The player's settings: the time control last chosen for an invitation.
    std::unique_ptr<SettingsStore> settings;
    TKTLogin::Poster poster = PostPage; ///< how the presence cycle posts its requests
    HeldPoster heldPoster;              ///< how it posts its held pings; none pings every interval
    /// The seconds the server may hold each ping; tests that shorten the ping shorten it too.
    int pingWaitSeconds = WaitingRead::MaximumSeconds;
    QString siteUrl; ///< base URL of the site host, without a final "/"
    /// Whether a screen reader runs: it reads the message boxes, so they are not also said.
    bool screenReaderRunning = false;
};
