#pragma once

#include "Base/MessageLoop.h"
#include "Common/ErrorCodes.h"
#include "Common/SdkEntryPoints.h"
#include "SdkSupport/Sdk.h"
#include "Sources/Recorder.h"
#include "Support/FrameLabel.h"
#include "Support/MediaFolder.h"
#include "Support/Wait.h"

#include <gmock/gmock.h>

namespace Test
{

/// The real device SDK, loaded and logged in to, with camera 1: four seconds in GOPs of one second.
/// Every test must leave no session open.
class CDeviceTest : public testing::Test
{
protected:
    static constexpr int kCamera = 1;
    static constexpr int kUnknownCamera = 9;

    CDeviceTest()
    {
        m_cameras.AddCamera(kCamera);
        LoadEntryPoints();
        SdkEntryPoints::Vantor.LNK_DEV_Init();
        m_iLogin = SDK_ENTRY(m_sdk, LNK_DEV_Login_V30)("local", "", "");
        EXPECT_TRUE(Base::CMessageLoopForCleanup::instance().Start());
    }

    ~CDeviceTest() override
    {
        Base::CMessageLoopForCleanup::instance().Stop();
        EXPECT_EQ(m_sdk->OpenSessions(), 0U);
        SdkEntryPoints::Vantor.LNK_DEV_Cleanup();
        SdkEntryPoints::Vantor.Unload();
    }

    static void LoadEntryPoints()
    {
        SdkEntryPoints::Vantor.Unload();
        EXPECT_TRUE(SdkEntryPoints::Vantor.Load((QUORVID_DIST "/" + std::string(kVantorSdk)).c_str()));
    }

    CMediaFolder m_cameras;
    CSdk m_sdk{kVantorSdk};
    int m_iLogin = -1;
    CRecorder m_player;
};

} // namespace Test
