#pragma once

#include "Analysis/Analysis.h"
#include "Common/TakeStreamParam.h"
#include "Runtime/Mutex.h"
#include "quorvid/sdk/kcv.h"

#include <span>

namespace PlaybackLogical
{

/// Single pictures out of cloud storage, written straight into the caller's buffer. There is one session for
/// thumbnails, and for a drag perhaps a second. Any thread may call it; a stop waits for a running fetch.
class CCloudPictures
{
public:
    /// `param` outlives this object.
    explicit CCloudPictures(const CloudTakeStreamParam& param) : m_param(param) {}

    /// These two answer the SDK's own result, and -1 when there was nothing to ask.
    [[nodiscard]] int Start(std::int64_t loginId, const StartPictureParam& request);
    [[nodiscard]] int Stop();

    [[nodiscard]] int Fetch(const GetPictureParam& request, std::span<char> buffer, std::uint32_t* dataSize);
    [[nodiscard]] int Fetch(const GetPictureParamV20& request, std::span<char> buffer, std::uint32_t* dataSize,
                            int type);

private:
    static constexpr int kNoSession = -1;

    [[nodiscard]] int OpenSession(std::int64_t loginId, const CloudPictureRequest& request, int& session) const;
    [[nodiscard]] int CloseSessions() QV_REQUIRES(m_mtxSessions);
    [[nodiscard]] int FetchFrom(int session, const CloudSdkTime& time, std::span<char> buffer,
                                std::uint32_t* dataSize) const;

    /// Cuts the GOP in `buffer` down to its key frame. One that cannot be read stays as it is.
    void GOPToIframe(std::span<char> buffer, std::uint32_t& dataSize) QV_REQUIRES(m_mtxSessions);

    const CloudTakeStreamParam& m_param;

    CMutex m_mtxSessions{ELockRank::CloudPictureSessions}; ///< Held for a whole call.
    int m_iPictureHandle QV_GUARDED_BY(m_mtxSessions) = kNoSession;
    int m_iSmoothHandle QV_GUARDED_BY(m_mtxSessions) = kNoSession;
    Analysis::StreamPtr m_hStrandexStream QV_GUARDED_BY(m_mtxSessions);
};

} // namespace PlaybackLogical
