#pragma once

#include "BufferPool/PoolCallBacks.h"
#include "Common/LogContext.h"

namespace BufferPool
{

/// Tells the player the times of a stream's first two key frames, from which it learns how far the device's clock is
/// off. Its owner's lock guards it.
class CKeyFrameReporter
{
public:
    void SetCallBack(MemBufTimeCallBack onTime) { m_onTime = std::move(onTime); }
    /// With any value but -1, only the first key frame is reported.
    void SetErrTimeChange(int errTimeChange) { m_iErrTimeChange = errTimeChange; }

    /// Expects a new stream.
    void Restart();
    /// Takes every key frame. One without a time (0) is counted, and not reported.
    void Count(int64_t timeMs, bool deep, const LogContext& log);
    bool HasCounted() const { return m_iKeyFramesToReport < kKeyFramesToReport; }

private:
    static constexpr int kKeyFramesToReport = 2;

    MemBufTimeCallBack m_onTime;
    int m_iErrTimeChange = -1;
    int m_iKeyFramesToReport = kKeyFramesToReport;
    int64_t m_tLastKeyFrame = 0;
};

} // namespace BufferPool
