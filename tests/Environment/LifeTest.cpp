/*
 * Checks how the environment starts, hands out handles, refuses calls and releases what it holds,
 * all through the library's C interface. A test that needs a running environment builds a CHost,
 * whose destructor releases it, while NotStarted leaves the start to the test. Tests that need a
 * fresh process, or that end it, run in a child and report through its exit code. Some results
 * arrive after a call has returned, so they are awaited with WaitUntil or gathered in atomics.
 */
#include "HostSupport/Player.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace Test
{
namespace
{

TEST(Handles, RunFromOneTo999AndComeBack)
{
    const CHost host;
    // An unknown play type is refused and uses up no number, as the first handle of the loop is
    // still 1.
    EXPECT_EQ(QV_CreateInstance(2), -1);
    for (int handle = 1; handle <= QV_MAX_HANDLES; ++handle)
    {
        ASSERT_EQ(QV_CreateInstance(handle % 2), handle);
    }
    EXPECT_EQ(QV_CreateInstance(QV_PLAY_LIVE), -1);

    ASSERT_EQ(QV_DestroyInstance(412), QV_OK);
    // The handle may outlast the call that destroys it, hence the two waits. With all the other
    // numbers taken, 412 is the only one that a new instance can get.
    EXPECT_TRUE(WaitUntil([] { return QV_SetDelayPlayTime(412, 0) == QV_ERR_INVALID_HANDLE; }));
    EXPECT_TRUE(WaitUntil([] { return QV_CreateInstance(QV_PLAY_LIVE) == 412; }));
    EXPECT_EQ(QV_SetDelayPlayTime(412, 0), QV_OK);
}

TEST(Handles, NoneIsCreatedOnceTheReleaseHasBegun)
{
    CHost host;
    host.AddCamera(1);
    CPlayer player(host);
    ASSERT_EQ(player.StartLive(1), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_STREAM_STARTED));

    // 0 is neither a refusal nor a handle, so the -1 expected below proves both that the callback
    // ran before the release returned and that its call was refused.
    std::atomic<int> created = 0;
    player.OnStatus([&](const Status& status) {
        if (status.status == QV_STATUS_STREAM_STOPPED)
        {
            created = QV_CreateInstance(QV_PLAY_LIVE);
        }
    });
    EXPECT_EQ(QV_UnInitEnv(), QV_OK);
    EXPECT_EQ(created, -1);
}

TEST(Environment, TakesOnlyAKnownVersionAndStartsOnce)
{
    const CHost host(CHost::NotStarted{});
    EXPECT_EQ(QV_UnInitEnv(), QV_OK);
    EXPECT_EQ(QV_InitEnv(5), QV_ERR_PARAMS);
    EXPECT_EQ(QV_InitEnv(-1), QV_ERR_PARAMS);
    // A refused version leaves the environment stopped, so no handle is given out.
    EXPECT_EQ(QV_CreateInstance(QV_PLAY_LIVE), -1);
    EXPECT_EQ(QV_InitEnv_V20(2, nullptr), QV_OK);
    // The same version was refused above. Now the environment runs already, and a second start
    // answers QV_OK even for 5.
    EXPECT_EQ(QV_InitEnv(5), QV_OK);
    EXPECT_STREQ(std::getenv("QVENV"), "EnvironmentTests");
}

TEST(Environment, PassesUpTheKlsClientsRefusalAndStartsAllTheSame)
{
    CHost host(CHost::NotStarted{});
    host.Sdk(kKlsSdk)->FailCall({.name = "KLSClient_InitLibEx", .code = 5});
    // CHost::Start would throw on this answer, so the test starts the environment itself. Handle 1
    // then shows that it runs despite the refusal.
    EXPECT_NE(QV_InitEnv(0), QV_OK);
    EXPECT_EQ(QV_CreateInstance(QV_PLAY_LIVE), 1);
}

TEST(Environment, TriesAFailedSdkAgainAtTheNextStart)
{
    CHost host;
    const CSdk& dahua = host.Sdk("DaHua_SDK/libdhnetsdk.so");
    CPlayer player(host);
    QVRealStreamParam request{.eStreamMode = QV_MODE_DAHUA};
    SetUrl(request, "1");

    // Just one CLIENT_Init fails, by answering 0. The first start reports that, the second calls
    // CLIENT_Init again and the third finds the SDK ready, which makes two calls for three starts.
    dahua->FailCall({.name = "CLIENT_Init", .code = 0, .times = 1});
    EXPECT_EQ(player.StartLive(request), QV_ERR_SDK_ENTRY_MISSING);
    EXPECT_EQ(player.StartLive(request), QV_OK);
    EXPECT_EQ(player.StartLive(request), QV_OK);
    EXPECT_EQ(dahua->Calls("CLIENT_Init").size(), 2U);
}

TEST(Environment, CyclesLeaveNothingBehind)
{
    CHost host(CHost::NotStarted{}, {{"ReStartDpIsOpen", 1}});
    host.AddCamera(1);
    const CWindow windows[2];
    const auto cycle = [&] {
        host.Start();
        for (const CWindow& window : windows)
        {
            QVRealStreamParam request = host.LiveRequest(1);
            request.hHandle = window.Id();
            // The test never destroys this handle, so the release below has to end a running
            // player itself.
            const int handle = QV_CreateInstance(QV_PLAY_LIVE);
            ASSERT_EQ(QV_StartRealPlay(handle, &request), QV_OK);
            ASSERT_TRUE(WaitUntil([handle] { return QV_GetOSDTime(handle) > 0; }));
        }
        ASSERT_EQ(QV_UnInitEnv(), QV_OK);
        EXPECT_EQ(host.Device()->OpenHandles(), 0U);
    };

    // What the process loads once and keeps is there after the first cycle, so the counts are
    // taken then. Only growth over the three further cycles is a leak.
    cycle();
    const int threads = CountThreads();
    const int descriptors = CountDescriptors();
    for (int again = 0; again < 3; ++again)
    {
        cycle();
    }
    EXPECT_TRUE(WaitUntil([&] { return CountThreads() <= threads; })) << CountThreads() << " for " << threads;
    EXPECT_EQ(CountDescriptors(), descriptors);
}

/// Runs `body` in a new process, which has loaded no SDK yet and must exit with 0.
void InNewProcess(const std::function<void()>& body)
{
    // In this style the child executes the test program anew and repeats the test up to
    // EXPECT_EXIT, so whatever a test does ahead of this call happens in both processes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Expectations that fail in the child are unknown to the parent, so they are turned into exit
    // code 1.
    EXPECT_EXIT((body(), std::exit(testing::Test::HasFailure() ? 1 : 0)), testing::ExitedWithCode(0), "");
}

/// By its start's answer, or by a status with a code.
void ExpectEveryRecordingToFail()
{
    // Static, so that the lambda can use it without a capture and still convert to a plain
    // function pointer.
    static std::atomic<int> failures;
    const auto countFailures = [](int, int status, int, int code, const char*, int, void*) {
        failures += (status == QV_STATUS_STREAM_FAILED || status == QV_STATUS_STREAM_ABNORMAL) && code != QV_OK ? 1 : 0;
    };
    const int handle = QV_CreateInstance(QV_PLAY_BACK);
    QV_SetMsgInfoCallBack(handle, countFailures, nullptr);
    for (const int mode : {QV_MODE_DEVICE, QV_MODE_DEVICE_URL, QV_MODE_KLS, QV_MODE_RIVLET, QV_MODE_DAHUA})
    {
        QVBackStreamParam request{.hHandle = 1, .eStreamMode = mode, .IsClearDecoderBuffer = 1};
        SetUrl(request, mode == QV_MODE_DAHUA ? "1" : "rtsp://local/1");
        SetText(request.pBeginTime, "20240101T000000Z");
        SetText(request.pEndTime, "20240101T000004Z");
        // Read before the start, since a status may come before the call returns. A refusal in the
        // answer itself skips the wait.
        const int before = failures;
        EXPECT_TRUE(QV_StartPlayBackEx(handle, &request) != QV_OK || WaitUntil([&] { return failures > before; }))
            << mode;
    }
    const std::string mqc = R"({"sUrl": "rtmp://local/1"})";
    EXPECT_EQ(QV_StartPlayBackMQC(handle, 1, mqc.c_str(), static_cast<int>(mqc.size())), QV_ERR_SDK_ENTRY_MISSING);
    const QVLoginParam login{.iPort = 1, .szDeviceIP = "local", .szDeviceUserName = "a", .szPassword = "b"};
    int64_t loginId = 0;
    EXPECT_EQ(QV_LoginDevice(&login, &loginId), QV_ERR_SDK_ENTRY_MISSING);
}

TEST(Environment, StartsWithoutAnySdk)
{
    InNewProcess([] {
        for (const auto& entry : std::filesystem::directory_iterator(DistPath()))
        {
            if (entry.path().string().ends_with("_SDK"))
            {
                std::filesystem::rename(entry, entry.path().string() + ".hidden");
            }
        }
        EXPECT_EQ(QV_InitEnv(0), QV_OK);
        const int handle = QV_CreateInstance(QV_PLAY_LIVE);
        // Codes are added up, so the wait below succeeds only when the sum is exactly the expected
        // code.
        static std::atomic<int> failure;
        QV_SetMsgInfoCallBack(
            handle, [](int, int status, int, int code, const char*, int, void*) { failure += status == 1 ? code : 0; },
            nullptr);

        QVRealStreamParam request{.hHandle = 1, .eStreamMode = QV_MODE_RIVLET};
        SetUrl(request, "rtsp://local/1");
        EXPECT_EQ(QV_StartRealPlay(handle, &request), QV_ERR_CLIENT_UNAVAILABLE);
        EXPECT_EQ(QV_StartRealPlayMuticast(handle, 1, 0, "{}"), QV_ERR_SDK_ENTRY_MISSING);
        EXPECT_EQ(QV_InitEnv_Kwomo("", "", ""), QV_ERR_KWOMO_NOT_LOADED);
        request.eStreamMode = QV_MODE_DEVICE;
        EXPECT_EQ(QV_StartRealPlay(handle, &request), QV_OK);
        EXPECT_TRUE(WaitUntil([] { return failure == QV_ERR_SDK_ENTRY_MISSING; }));
        ExpectEveryRecordingToFail();
        EXPECT_EQ(QV_UnInitEnv(), QV_OK);
    });
    // The child exits inside InNewProcess, so the parent gives the folders their names back,
    // whatever the child's result. Dropping the last extension turns `X_SDK.hidden` into `X_SDK`.
    for (const auto& entry : std::filesystem::directory_iterator(DistPath()))
    {
        if (std::filesystem::path path = entry.path(); path.extension() == ".hidden")
        {
            std::filesystem::rename(entry, path.replace_extension());
        }
    }
}

TEST(Environment, AHostMayExitWhileItsPlayersRun)
{
    // Such a host joins no thread, so one that has ended is no leak here. Races still count.
    const char* options = std::getenv("TSAN_OPTIONS");
    // The sanitizer reads its options when a process starts, so they take effect in the child. If
    // the variable was unset, the text is just `:report_thread_leaks=0`.
    const CScopedVariable variable("TSAN_OPTIONS", std::string(options ? options : "") + ":report_thread_leaks=0");
    InNewProcess([] {
        CHost host({{"ReStartDpIsOpen", 1}, {"IsWriteWholeStream", 1}});
        host.AddCamera(1);
        CPlayer device(host);
        CPlayer server(host);
        QVRealStreamParam request{.eStreamMode = QV_MODE_KLS};
        SetUrl(request, "rtsp://local/1");
        const bool play = device.StartLive(1) == QV_OK && server.StartLive(request) == QV_OK &&
                          device.WaitForMorePictures() && server.WaitForMorePictures();
        // std::exit destroys no local objects, so neither the players nor the host are released
        // first, and the process ends with both streams running.
        std::exit(play ? 0 : 1);
    });
}

} // namespace
} // namespace Test
