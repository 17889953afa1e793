#pragma once

#include <optional>
#include <semaphore>
#include <string>
#include <string_view>

/// Passwords kept only as a slow salted hash (Argon2id through libsodium), in the
/// self-describing text form that carries its salt and costs. At most two hashes run at
/// once, so a burst of logins cannot make the server take gigabytes of memory.
class PasswordHasher {
public:
    /// How much work one hash costs.
    enum class Cost {
        /// For accounts: about a tenth of a second and 64 MiB per hash.
        Interactive,
        /// The smallest cost, for tests that make many accounts.
        Minimal,
    };

    explicit PasswordHasher(Cost cost = Cost::Interactive);

    /// True when libsodium started; nothing else works otherwise.
    bool Ready() const { return m_ready; }
    /// The hash text of a password, or nothing when memory ran out.
    std::optional<std::string> Hash(std::string_view password) const;
    /// True when the password matches the stored hash text.
    bool Verify(std::string_view password, const std::string &hash) const;

private:
    bool m_ready = false;
    unsigned long long m_operations = 0;
    std::size_t m_memory = 0;
    mutable std::counting_semaphore<2> m_slots{2};
};
