#pragma once

#include "Common/RealStreamParam.h"

#include <atomic>
#include <memory>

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

private:
    std::atomic<int> m_iSerial = 0;
};

} // namespace PreviewLogical
