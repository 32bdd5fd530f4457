#pragma once

#include <cstdint>
#include <thread>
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

/// A peer on loopback that takes every connection and closes it at once, without a word.
class CHangingUpListener
{
public:
    CHangingUpListener();
    ~CHangingUpListener();
    CHangingUpListener(const CHangingUpListener&) = delete;
    CHangingUpListener& operator=(const CHangingUpListener&) = delete;

    uint16_t Port() const { return m_uPort; }

private:
    int m_iListener = -1;
    uint16_t m_uPort = 0;
    std::thread m_thread;
};

} // namespace Test
