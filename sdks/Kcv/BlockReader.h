#pragma once

#include "Engine/Session.h"
#include "Runtime/Mutex.h"

#include <span>

namespace Kcv
{

/// Hands a pulled session out in blocks that fit the caller's buffer. Only the head has the head's length, since that
/// is all that the caller knows it by. Thread-safe.
class CBlockReader
{
public:
    explicit CBlockReader(Engine::CSession& session) : m_session(session) {}

    /// Length 0 is the end.
    Engine::Status Read(std::span<uint8_t> buffer, uint32_t& length);
    Engine::Status Seek(const Engine::SeekRequest& request);

private:
    /// Reads on to the next event that the caller has a form for.
    Engine::Status NextEvent(Engine::Event& event);

    Engine::CSession& m_session;

    CMutex m_mtxRead{ELockRank::KcvRead}; ///< Held for a whole read or seek.
    Container::Bytes m_vPack QV_GUARDED_BY(m_mtxRead);
    size_t m_uHandedOut QV_GUARDED_BY(m_mtxRead) = 0;
};

} // namespace Kcv
