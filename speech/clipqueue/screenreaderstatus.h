#pragma once

/// Whether a screen reader (Orca) is running in this desktop session, as the accessibility
/// bus announces it (org.a11y.Status ScreenReaderEnabled on the session bus).
class ScreenReaderStatus {
public:
    /// Asks the session bus once; false when there is no bus or nothing answers in time.
    static bool ScreenReaderEnabled();
};
