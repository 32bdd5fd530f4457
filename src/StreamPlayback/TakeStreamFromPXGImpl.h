#pragma once

#include "Common/PxgSession.h"
#include "StreamPlayback/TakeStreamBaseImpl.h"

namespace PlaybackLogical
{

/// A recording by URL through the gateway library, with speed, pause and seeks by time record. It leaves
/// m_iStreamHandle unset, so seeks by text, changes of mode and pictures all find no stream. The library's error codes
/// are passed on as they are.
class CTakeStreamFromPXGImpl final : public CTakeStreamBaseImpl
{
public:
    explicit CTakeStreamFromPXGImpl(const PXGTakeStreamParam& param);

    [[nodiscard]] int SetTakeStreamSpeed(int speed, bool sync) override;
    [[nodiscard]] bool PauseTakeStream(bool pause, bool sync) override;
    int GetTakeStreamPos() override;
    [[nodiscard]] int SeekByTime(const QVTime* begin, const QVTime* end) override;
    [[nodiscard]] int SeekByTimeV20(const char* /*begin*/, const char* /*end*/) override
    {
        return Fail(QV_ERR_STREAM_NOT_OPEN);
    }
    /// The library's seek has no direction.
    [[nodiscard]] int SeekReverseByTime(const QVTime* begin, const QVTime* end) override
    {
        return SeekByTime(begin, end);
    }

private:
    void StartTakeStreamEIT() override;
    void StopTakeStreamEIT() override;

    [[nodiscard]] int Start(const CPxgSession& session) const;
    /// Calls the library for the open stream.
    template <typename Entry, typename... Arguments>
    [[nodiscard]] int Control(const Entry& entry, Arguments... arguments);

    static std::int32_t TakeStreamFromPXGMsgCallBack(std::uint32_t message, const std::int32_t* value, void* user);
    static std::int32_t TakeStreamFromPXGDataCallBack(PxgSession session, std::int32_t dataType, const PxgBlock* block,
                                                      void* user);

    const PXGTakeStreamParam m_struParam;
    std::atomic<PxgSession> m_pSessionHandle = 0;
};

} // namespace PlaybackLogical
