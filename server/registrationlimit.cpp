#include "registrationlimit.h"

#include <iterator>

bool RegistrationLimit::TryTake(const std::string &address) {
    const auto now = m_clock.Now();
    std::lock_guard lock(m_mutex);
    if (m_addresses.size() >= MaximumAddresses)
        for (auto entry = m_addresses.begin(); entry != m_addresses.end();)
            entry =
                now - entry->second.start >= Period ? m_addresses.erase(entry) : std::next(entry);
    // A table full of addresses still inside their period takes no new address: a flood from
    // that many addresses waits, the accounts already made are not touched.
    const auto found = m_addresses.find(address);
    if (found == m_addresses.end() && m_addresses.size() >= MaximumAddresses)
        return false;
    Count &count = m_addresses[address];
    if (count.taken == 0 || now - count.start >= Period)
        count = Count{now, 0};
    if (count.taken >= MaximumPerPeriod)
        return false;
    ++count.taken;
    return true;
}
