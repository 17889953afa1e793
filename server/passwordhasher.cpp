/*
 * Hashes passwords into libsodium's self-describing hash text and checks them against it, with the
 * cost fixed at construction. Each Hash and Verify call first takes one of the semaphore's two
 * slots through SlotGuard, so a third concurrent call blocks until another one ends.
 */
#include "passwordhasher.h"

#include <sodium.h>

namespace {

/// Holds one of the hasher's slots for the life of a hash.
class SlotGuard {
public:
    // Blocks until a slot is free; the destructor gives it back on every return path.
    explicit SlotGuard(std::counting_semaphore<2> &slots) : m_slots(slots) { m_slots.acquire(); }
    ~SlotGuard() { m_slots.release(); }
    SlotGuard(const SlotGuard &) = delete;
    SlotGuard &operator=(const SlotGuard &) = delete;

private:
    std::counting_semaphore<2> &m_slots;
};

} // namespace

PasswordHasher::PasswordHasher(Cost cost) {
    // sodium_init returns 0 when it starts the library and 1 when it had already started, so both
    // count as ready.
    m_ready = sodium_init() >= 0;
    if (cost == Cost::Interactive) {
        m_operations = crypto_pwhash_OPSLIMIT_INTERACTIVE;
        m_memory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    } else {
        m_operations = crypto_pwhash_OPSLIMIT_MIN;
        m_memory = crypto_pwhash_MEMLIMIT_MIN;
    }
}

std::optional<std::string> PasswordHasher::Hash(std::string_view password) const {
    char text[crypto_pwhash_STRBYTES];
    const SlotGuard slot(m_slots);
    if (!m_ready ||
        crypto_pwhash_str(text, password.data(), password.size(), m_operations, m_memory) != 0)
        return std::nullopt;
    return std::string(text);
}

bool PasswordHasher::Verify(std::string_view password, const std::string &hash) const {
    const SlotGuard slot(m_slots);
    return m_ready && crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}
