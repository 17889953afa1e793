#pragma once

// What every fuzz target shares: the input as text and the check that stops the run when a
// property of the parser no longer holds, so that libFuzzer keeps the input as a crash.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

/// The fuzzer's bytes as a view of characters.
inline std::string_view FuzzText(const std::uint8_t *data, std::size_t size) {
    return {reinterpret_cast<const char *>(data), size};
}

/// Aborts with the property's text when it does not hold.
#define FUZZ_CHECK(property)                                                                       \
    do {                                                                                           \
        if (!(property)) {                                                                         \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #property);   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
