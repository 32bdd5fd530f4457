#pragma once

#include "Common/RealStreamParam.h"
#include "Runtime/Mutex.h"

#include <atomic>
#include <memory>
#include <vector>

namespace PreviewLogical
{

class CRealStream;

/// Makes the live streams of all players. No two starts share a stream, so each belongs to its holder alone, and one
/// that is slow to end holds up no other player.
class CRealStreamMgr
{
public:
    static CRealStreamMgr& Instance();

    /// Stamps the next serial on the stream's copy of the record. Null when there is no memory for it.
    std::shared_ptr<CRealStream> CreateRealStream(const RealStreamParam& param);

    /// Takes a stream that its holder has left, and keeps it until its connect has ended, so that no stop waits for
    /// the network. Those whose connect has ended go at once.
    void Retire(std::shared_ptr<CRealStream> stream);
    /// From the thread of a stream that was left during its connect, once the connect has ended: the stream goes soon
    /// after, on the clean-up loop, since no thread can join itself.
    void ConnectEnded();
    /// Whether a stream that its holder has left is still kept.
    bool KeepsAny() const;
    /// Waits for the connects of all retired streams, and lets them go. For the end of the environment: their threads
    /// may be inside an SDK that is unloaded next.
    void EndRetired();

private:
    /// Lets go of the retired streams whose connect has ended.
    void LetGoOfEnded();

    std::atomic<int> m_iSerial = 0; ///< Atomic: each start stamps the next, under no lock.
    mutable CMutex m_mtxRetired{ELockRank::LiveRetired};
    std::vector<std::shared_ptr<CRealStream>> m_vRetired QV_GUARDED_BY(m_mtxRetired);
};

} // namespace PreviewLogical
