#pragma once

#include <cstdint>
#include <vector>

namespace Test
{

/// A peer on loopback that takes every connection and never sends a byte.
class CSilentListener
{
public:
    CSilentListener();
    ~CSilentListener();
    CSilentListener(const CSilentListener&) = delete;
    CSilentListener& operator=(const CSilentListener&) = delete;

    uint16_t Port() const { return m_uPort; }

    /// The connections that have come and that their other end has not closed. Not thread-safe.
    int OpenConnections();

private:
    int m_iListener = -1;
    uint16_t m_uPort = 0;
    std::vector<int> m_vAccepted;
};

} // namespace Test
