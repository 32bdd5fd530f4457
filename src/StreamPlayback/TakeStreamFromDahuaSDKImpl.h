#pragma once

#include "StreamPlayback/TakeStreamBaseImpl.h"

namespace PlaybackLogical
{

/// A recording on a Dahua device, in either direction, through the host's own login. It has speed and pause, and
/// anything more takes a new start.
class CTakeStreamFromDahuaSDKImpl final : public CTakeStreamBaseImpl
{
public:
    explicit CTakeStreamFromDahuaSDKImpl(const DeviceTakeStreamParam& param);

    [[nodiscard]] int SetTakeStreamSpeed(int speed, bool sync) override;
    [[nodiscard]] bool PauseTakeStream(bool pause, bool sync) override;

private:
    static int32_t GetStreamFromDahuaSDKCallBack(int64_t handle, uint32_t type, uint8_t* data, uint32_t length,
                                                 void* user);
    static void PlayBackPos(int64_t handle, uint32_t total, uint32_t position, void* user);

    void StartTakeStreamEIT() override;
    void StopTakeStreamEIT() override;
    [[nodiscard]] int OpenSession();

    const DeviceTakeStreamParam m_struParam;
};

} // namespace PlaybackLogical
