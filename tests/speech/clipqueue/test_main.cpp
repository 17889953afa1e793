#include <QCoreApplication>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// libspeechd leaks its error text when no daemon answers. Its callers' frames are only seen
// with the slow unwinder, because glib is built without frame pointers.
extern "C" const char *__asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
extern "C" const char *__lsan_default_suppressions() {
    return "leak:spd_open2\n";
}
#endif

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // OpenAL's null device plays in real time and sounds nowhere, on any machine.
    qputenv("ALSOFT_DRIVERS", "null");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
