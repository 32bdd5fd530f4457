#pragma once

#include "quorvid/sdk/vantor.h"

#include "SdkSupport/Blocks.h"
#include "SdkSupport/Sdk.h"
#include "Support/FrameLabel.h"
#include "Support/MediaFolder.h"
#include "Support/Wait.h"

#include <gmock/gmock.h>

#include <atomic>

/// Calls an entry point of the device SDK.
#define DEV(name) SDK_ENTRY(m_sdk, LNK_DEV_##name)

namespace Test
{

/// A login to a folder whose camera 1 has four GOPs of 25 frames, one second each.
class DeviceTest : public testing::Test
{
protected:
    DeviceTest()
    {
        m_media.AddCamera(1);
        DEV(Init)();
        m_iLogin = DEV(Login_V30)("local", "", "");
    }

    ~DeviceTest() override
    {
        DEV(Cleanup)();
        EXPECT_EQ(m_sdk->OpenSessions(), 0u);
        EXPECT_EQ(m_sdk->OpenHandles(), 0u);
    }

    static void OnBlock(int32_t handle, uint32_t type, uint8_t* bytes, uint32_t size, void* user)
    {
        auto& test = *static_cast<DeviceTest*>(user);
        test.m_blocks.Add(static_cast<int>(type), {bytes, size});
        if (test.m_fnInCallback)
        {
            test.m_fnInCallback(handle);
        }
    }

    /// A time so many ms into the recording.
    static LNK_DEV_ZONED_TIME At(int ms)
    {
        return {2024, 1, 1, 0, 0, static_cast<uint8_t>(ms / 1000), 0, static_cast<uint16_t>(ms % 1000)};
    }

    /// The numbers of the frames that have come, by their times.
    std::vector<int> FrameNumbers(size_t firstBlock = 0) const
    {
        std::vector<int> numbers;
        for (const Container::Frame& frame : FramesIn(m_blocks.Joined(firstBlock)))
        {
            numbers.push_back(static_cast<int>((frame.timeMs - kRecordingBeginMs) / 40));
        }
        return numbers;
    }

    CMediaFolder m_media;
    CSdk m_sdk{kVantorSdk};
    int32_t m_iLogin;
    CBlocks m_blocks;
    std::function<void(int32_t handle)> m_fnInCallback;
};

} // namespace Test
