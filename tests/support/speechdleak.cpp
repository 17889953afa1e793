// Linked into test programs that reach speech-dispatcher's client library.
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
