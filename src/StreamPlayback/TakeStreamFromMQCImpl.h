#pragma once

#include "StreamPlayback/TakeStreamBaseImpl.h"

namespace PlaybackLogical
{

/// A recording over the MQC protocol. It comes in real time and cannot be controlled, and neither a good start nor the
/// end is reported.
class CTakeStreamFromMQCImpl final : public CTakeStreamBaseImpl
{
public:
    explicit CTakeStreamFromMQCImpl(const MQCTakeStreamParam& param);

private:
    static void MQCDataCallBack(int32_t handle, int32_t type, uint8_t* data, uint32_t length, void* user);
    static void MQCMsgCallBack(int32_t handle, int32_t type, void* value, uint32_t length, void* user);

    void StartTakeStreamEIT() override;
    void StopTakeStreamEIT() override;
    [[nodiscard]] int OpenSession();
    int LogFailure(const char* function, int error) const;

    const MQCTakeStreamParam m_struParam;
};

} // namespace PlaybackLogical
