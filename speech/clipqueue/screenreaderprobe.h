#pragma once

/// What the desktop tells about a screen reader reading this session.
enum class ScreenReaderSign {
    Running, ///< one runs: the desktop says so, or a screen reader is on the bus
    Absent,  ///< none can be reading: the session's accessibility is off
    Unclear, ///< accessibility is on, but no screen reader could be named
};

/// Looks at the desktop for a running screen reader. The programs ask the session's buses;
/// tests answer from a script.
class ScreenReaderProbe {
public:
    virtual ~ScreenReaderProbe() = default;
    /// Looks once; never waits long and never fails loudly.
    virtual ScreenReaderSign Look() = 0;
};
