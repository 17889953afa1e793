#pragma once

#include "screenreaderprobe.h"

/// Looks for a screen reader (Orca) the way the desktop makes one known: the accessibility
/// bus's status on the session bus (`ScreenReaderEnabled`, set by desktops such as GNOME, and
/// `IsEnabled`, on whenever assistive technology is in use), and, since a screen reader
/// started by hand does not always set the first, the programs connected to the
/// accessibility bus, named by their process.
class DesktopScreenReaderProbe : public ScreenReaderProbe {
public:
    ScreenReaderSign Look() override;
};
