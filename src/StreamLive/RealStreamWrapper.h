#pragma once

#include "Common/CallbackLock.h"
#include "Common/Guarded.h"
#include "Common/RealStreamObserver.h"
#include "Common/RealStreamParam.h"
#include "Common/Records.h"

#include <memory>
#include <string>

namespace PreviewLogical
{

class CRealStream;

/// A player's hold on its one live stream. Starts and stops run one at a time, and do nothing inside a call of the
/// stream's observer. The queries work from any thread, also there, and never wait for a start or a stop.
class CRealStreamWrapper
{
public:
    /// Returns before the source has connected: the observer is told how that went. Ignored while a stream is held.
    /// Answers whether a stream was started.
    [[nodiscard]] bool StartTakeStream(CRealStreamObserver& observer, const RealStreamParam& param);

    /// Waits for a running call of the observer, which then gets the message Stopped and nothing after it, but not for
    /// a connect in progress. The SDK's session is closed later, on the clean-up loop or when the connect has ended.
    void StopTakeStream(CRealStreamObserver& observer);

    /// 0 or a result code.
    [[nodiscard]] int MakeKeyFrame();
    /// True also without a stream.
    [[nodiscard]] bool SendDecodeInfo(const std::string& info, bool first);
    /// 0 or the source's code; -1 without a stream.
    [[nodiscard]] int GetLossRate(int isLossRateDisplay, double* lossRate);
    void GetConfigValue(StreamConfigValue& value);

private:
    bool IsInsideObserver() const;

    /// A start or a stop may run in another player's callback, and the stop tells the observer: a CFlagLock.
    CFlagLock m_mtxStartStop{ELockRank::LiveStartStop};
    Guarded<std::shared_ptr<CRealStream>> m_pStream;
};

} // namespace PreviewLogical
