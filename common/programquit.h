#pragma once

class QGuiApplication;

/// Makes the program end once its last window has closed, even when that window closes from
/// inside a wait that runs an event loop of its own (a request to the server, a message box).
///
/// Qt ends the program by posting a quit event when the last window closes, and every event
/// loop that starts drops the quit events already posted: a window closed while a request
/// was waiting, with another wait after it, left the program running with no window. The
/// queued call made here is not dropped.
void QuitWhenTheLastWindowCloses(QGuiApplication &app);
