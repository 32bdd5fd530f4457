// A host that calls the library from inside its callbacks, and one that ends the threads that enter them.

#include "HostSupport/OwnFolder.h"
#include "HostSupport/Watchdog.h"
#include "Robustness/EverySource.h"
#include "Support/ChildProcess.h"
#include "Support/ThisProcess.h"

#include <gmock/gmock.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <future>
#include <latch>

namespace Test
{
namespace
{

using testing::AnyOf;

/// The decoder's answer for a live view, and for a recording whose head has not come.
constexpr int kNothingToPause = 0x0E480002;

struct Answers
{
    int query = -1;
    int pause = -1;
    int stop = -1;
    int destroy = -1;
};

/// Makes the calls from the first of some statuses.
class CCaller
{
public:
    /// `before` runs in the callback, ahead of the calls.
    CCaller(
        CPlayer& player, QVPlayType playType, std::vector<int> statuses, std::function<void()> before = [] {})
    {
        player.OnStatus([=, &player, state = m_pState](const Status& status) {
            if (std::ranges::count(statuses, status.status) == 0 || state->hasBegun.exchange(true))
            {
                return;
            }
            before();
            QV_GetOSDTime(player.Handle());
            QV_GetRemainBuffer(player.Handle());
            QV_IsClips(player.Handle());
            state->answers.set_value({.query = QV_GetStreamHeadType(player.Handle()),
                                      .pause = QV_Pause(player.Handle(), 1),
                                      .stop = Stop(player, playType),
                                      .destroy = player.Destroy()});
        });
    }

    Answers Await() { return m_pState->answers.get_future().get(); }

private:
    struct State
    {
        std::atomic<bool> hasBegun = false;
        std::promise<Answers> answers;
    };

    const std::shared_ptr<State> m_pState = std::make_shared<State>();
};

void ExpectGone(const CPlayer& player)
{
    EXPECT_TRUE(WaitUntil([&] { return QV_GetStreamHeadType(player.Handle()) == QV_ERR_INVALID_HANDLE; }));
}

TEST(CallingBack, FromEverySourcesStartOrFailureAllWorksButTheStop)
{
    CWatchdog watchdog;
    CSite site;
    const auto check = [&](QVPlayType playType, const Source& source, int camera) {
        SCOPED_TRACE(testing::Message() << source.name << ", play type " << playType << ", camera " << camera);
        const CWatchdog::CWatch watch(watchdog, source.name);
        CPlayer player(site, playType);
        CCaller caller(player, playType,
                       {QV_STATUS_STREAM_STARTED, QV_STATUS_STREAM_FAILED, QV_STATUS_STREAM_ABNORMAL});
        ASSERT_EQ(source.start(site, player, {.camera = camera}), QV_OK);
        const Answers answers = caller.Await();
        EXPECT_THAT(answers.query, AnyOf(QVDeviceType_Zvx, QVDeviceType_Dahua));
        EXPECT_THAT(answers.pause, AnyOf(QV_OK, kNothingToPause));
        EXPECT_EQ(answers.stop, QV_ERR_UNSUPPORTED);
        EXPECT_EQ(answers.destroy, QV_OK);
        EXPECT_TRUE(source.sdk == nullptr || site.WaitForOpenSessions(source.sdk, 0));
    };
    for (const QVPlayType playType : {QV_PLAY_LIVE, QV_PLAY_BACK})
    {
        for (const Source& source : SourcesOf(playType))
        {
            // A recording over MQC does not report a good start.
            if (source.start != kMqc.start)
            {
                check(playType, source, kCamera);
            }
            check(playType, source, kUnknownCamera);
        }
    }
}

/// Seeks `other` once, at the first data of a new stream of `player`: a status that is told under the data lock.
std::future<int> SeekAtNewStream(CPlayer& player, CPlayer& other)
{
    auto answer = std::make_shared<std::promise<int>>();
    player.OnStatus([=, &other, asked = std::make_shared<std::atomic<bool>>()](const Status& status) {
        if (status.status == QV_STATUS_NEW_STREAM && !asked->exchange(true))
        {
            answer->set_value(Seek(other, 1, kSiteTime));
        }
    });
    return answer->get_future();
}

// Each player seeks the other from a callback of its own, one after the other, so both work. The host then takes the
// two players' locks in both orders.
TEST(CallingBack, PlayersThatSeekEachOtherFromTheirNewStreamsBothPlayOn)
{
    CWatchdog watchdog;
    const CWatchdog::CWatch watch(watchdog, "a seek from another player's new stream");
    CSite site;
    CPlayer players[] = {CPlayer(site, QV_PLAY_BACK), CPlayer(site, QV_PLAY_BACK)};
    for (CPlayer& player : players)
    {
        ASSERT_EQ(kDevice.start(site, player, {}), QV_OK);
        ASSERT_TRUE(player.WaitForMorePictures());
    }
    for (size_t seeker = 0; seeker < std::size(players); ++seeker)
    {
        CPlayer& player = players[seeker];
        std::future<int> seek = SeekAtNewStream(player, players[1 - seeker]);
        ASSERT_EQ(Seek(player, 2, kSiteTime), QV_OK);
        EXPECT_EQ(seek.get(), QV_OK);
    }
    for (CPlayer& player : players)
    {
        player.OnStatus({});
        EXPECT_TRUE(player.WaitForMorePictures());
    }
}

/// A status, and how to bring it about in a player that has been started on the device.
struct Occasion
{
    const char* name;
    QVPlayType playType;
    int status;
    bool mayStop;
    void (*cause)(CSite& site, CPlayer& player);
};

void JustPlay(CSite&, CPlayer&) {}

void BreakStream(CSite& site, CPlayer& player)
{
    ASSERT_TRUE(player.WaitForMorePictures());
    site.Device()->BreakStreams();
}

void StopStream(CSite&, CPlayer& player)
{
    ASSERT_TRUE(player.WaitForMorePictures());
    EXPECT_EQ(QV_StopStream(player.Handle()), QV_OK);
}

void SeekToTheEnd(CSite&, CPlayer& player)
{
    ASSERT_TRUE(player.WaitForMorePictures());
    EXPECT_EQ(Seek(player, kSeconds - 1, kSiteTime), QV_OK);
}

void FailAGroupsSeek(CSite&, CPlayer& player)
{
    ASSERT_TRUE(player.WaitForMorePictures());
    const SeekTimeParam noTime{};
    ASSERT_EQ(QV_AddToSyncGroup(player.Handle(), 0), QV_OK);
    EXPECT_EQ(QV_Sync_SeekByTime_V40(0, &noTime), QV_OK);
}

void FillAClip(CSite& site, CPlayer& player)
{
    ASSERT_TRUE(player.WaitForMorePictures());
    const QVClipsParam request = ClipRequest(site.Media().PathOf("clips"), 2000, 1);
    EXPECT_EQ(QV_StartClips(player.Handle(), &request), QV_OK);
}

void Replay(CSite&, CPlayer& player)
{
    ASSERT_TRUE(player.WaitForMorePictures());
    EXPECT_EQ(QV_StartInstant(player.Handle(), 0), QV_OK);
}

class FromAStatus : public testing::TestWithParam<Occasion>
{
protected:
    Answers Run(const std::function<void()>& before)
    {
        const Occasion& occasion = GetParam();
        CCaller caller(m_player, occasion.playType, {occasion.status}, before);
        EXPECT_EQ((occasion.playType == QV_PLAY_LIVE ? kDeviceLive : kDevice).start(m_site, m_player, {}), QV_OK);
        occasion.cause(m_site, m_player);
        const Answers answers = caller.Await();
        EXPECT_EQ(answers.query, QVDeviceType_Zvx);
        EXPECT_THAT(answers.pause, AnyOf(QV_OK, kNothingToPause));
        EXPECT_EQ(answers.destroy, QV_OK);
        ExpectGone(m_player);
        EXPECT_TRUE(m_site.WaitForOpenSessions(kVantorSdk, 0));
        return answers;
    }

    CWatchdog m_watchdog;
    const CWatchdog::CWatch m_watch{m_watchdog, GetParam().name};
    CSite m_site;
    CPlayer m_player{m_site, GetParam().playType};
};

TEST_P(FromAStatus, EachCallWorksOrIsRefusedAsPromised)
{
    EXPECT_EQ(Run([] {}).stop, GetParam().mayStop ? QV_OK : QV_ERR_UNSUPPORTED);
}

TEST_P(FromAStatus, NoneDeadlocksWithAnotherThreadsStop)
{
    std::future<int> otherStop;
    const Answers answers = Run([&] {
        otherStop = std::async(std::launch::async, [this] { return Stop(m_player, GetParam().playType); });
        // It has ended by then, or waits for this callback.
        otherStop.wait_for(std::chrono::milliseconds(300));
    });
    EXPECT_THAT(otherStop.get(), AnyOf(QV_OK, QV_ERR_NOT_PLAYING));
    EXPECT_EQ(answers.stop == QV_ERR_UNSUPPORTED, !GetParam().mayStop);
}

constexpr Occasion kOccasions[] = {
    {"LiveStreamBroken", QV_PLAY_LIVE, QV_STATUS_STREAM_ABNORMAL, false, BreakStream},
    {"LiveStreamStopped", QV_PLAY_LIVE, QV_STATUS_STREAM_STOPPED, false, StopStream},
    {"LiveFirstPicture", QV_PLAY_LIVE, QV_STATUS_FIRST_PICTURE, true, JustPlay},
    {"LiveClipFull", QV_PLAY_LIVE, QV_STATUS_RECORD_FINISHED, true, FillAClip},
    {"ReplayFinished", QV_PLAY_LIVE, QV_STATUS_FILE_FINISHED, true, Replay},
    {"RecordingArrived", QV_PLAY_BACK, QV_STATUS_STREAM_FINISHED, false, JustPlay},
    {"RecordingDecoderStarted", QV_PLAY_BACK, QV_STATUS_DECODE_STARTED, true, JustPlay},
    {"RecordingPlayedOut", QV_PLAY_BACK, QV_STATUS_DECODE_FINISHED, true, SeekToTheEnd},
    {"RecordingClipFull", QV_PLAY_BACK, QV_STATUS_RECORD_FINISHED, true, FillAClip},
    {"GroupsSeekFailed", QV_PLAY_BACK, QV_STATUS_SYNC_SEEK_FAILED, true, FailAGroupsSeek},
};
INSTANTIATE_TEST_SUITE_P(, FromAStatus, testing::ValuesIn(kOccasions),
                         [](const auto& instance) { return instance.param.name; });

/// A callback of the host, and how to have it make a call once.
struct Callback
{
    const char* name;
    QVPlayType playType;
    void (*once)(CPlayer& player, std::function<void()> call);
};

/// Makes the call at the first event.
auto Once(std::function<void()> call)
{
    return [call = std::move(call), done = std::make_shared<std::atomic<bool>>()](const auto&) {
        if (!done->exchange(true))
        {
            call();
        }
    };
}

template <int kStatus>
void AtStatus(CPlayer& player, std::function<void()> call)
{
    player.OnStatus([once = Once(std::move(call))](const Status& status) {
        if (status.status == kStatus)
        {
            once(status);
        }
    });
}

void AtBlock(CPlayer& player, std::function<void()> call)
{
    player.OnBlock(Once(std::move(call)));
}

void AtPicture(CPlayer& player, std::function<void()> call)
{
    player.OnDecoded(Once(std::move(call)));
}

constexpr Callback kCallbacks[] = {
    {"LiveStarted", QV_PLAY_LIVE, AtStatus<QV_STATUS_STREAM_STARTED>},
    {"LiveFirstPicture", QV_PLAY_LIVE, AtStatus<QV_STATUS_FIRST_PICTURE>},
    {"LiveBlock", QV_PLAY_LIVE, AtBlock},
    {"LivePicture", QV_PLAY_LIVE, AtPicture},
    {"RecordingStarted", QV_PLAY_BACK, AtStatus<QV_STATUS_STREAM_STARTED>},
    {"RecordingDecoderStarted", QV_PLAY_BACK, AtStatus<QV_STATUS_DECODE_STARTED>},
    {"RecordingArrived", QV_PLAY_BACK, AtStatus<QV_STATUS_STREAM_FINISHED>},
    {"RecordingBlock", QV_PLAY_BACK, AtBlock},
    {"RecordingPicture", QV_PLAY_BACK, AtPicture},
};

std::string NameOfCallback(const testing::TestParamInfo<Callback>& info)
{
    return info.param.name;
}

/// On a player that plays a camera of the Kwomo SDK, which lives apart from the environment.
class FromACallback : public testing::TestWithParam<Callback>
{
protected:
    int Start(CPlayer& player)
    {
        return (GetParam().playType == QV_PLAY_LIVE ? kKwomoLive : kKwomo).start(m_site, player, {});
    }

    CWatchdog m_watchdog;
    const CWatchdog::CWatch m_watch{m_watchdog, GetParam().name};
    CSite m_site;
    CPlayer m_player{m_site, GetParam().playType};
};

// A host that ends all on a fatal status must do it from a thread of its own: the release would wait for its callback.
TEST_P(FromACallback, TheReleasesAreRefusedAndChangeNothing)
{
    struct Releases
    {
        int environment = -1;
        int kwomo = -1;
    };
    std::promise<Releases> answers;
    GetParam().once(m_player, [&] { answers.set_value({QV_UnInitEnv(), QV_UnInitEnv_Kwomo()}); });
    ASSERT_EQ(Start(m_player), QV_OK);
    const Releases refused = answers.get_future().get();
    EXPECT_EQ(refused.environment, QV_ERR_UNSUPPORTED);
    EXPECT_EQ(refused.kwomo, QV_ERR_UNSUPPORTED);

    CPlayer other(m_site, GetParam().playType);
    ASSERT_EQ(Start(other), QV_OK);
    EXPECT_TRUE(other.WaitForMorePictures());
    EXPECT_EQ(Stop(other, GetParam().playType), QV_OK);
    EXPECT_EQ(Stop(m_player, GetParam().playType), QV_OK);
    EXPECT_EQ(QV_UnInitEnv_Kwomo(), QV_OK);
}

// As an interpreter does with a thread that enters its callback once it has begun to exit.
TEST_P(FromACallback, AThreadThatTheHostEndsIsLetGo)
{
    std::atomic<bool> ending = false;
    GetParam().once(m_player, [&] {
        ending = true;
        pthread_exit(nullptr);
    });
    ASSERT_EQ(Start(m_player), QV_OK);
    ASSERT_TRUE(WaitUntil([&] { return ending.load(); }));

    CPlayer other(m_site, GetParam().playType);
    ASSERT_EQ(Start(other), QV_OK);
    EXPECT_TRUE(other.WaitForMorePictures());
    EXPECT_EQ(Stop(m_player, GetParam().playType), QV_OK);
    EXPECT_EQ(m_player.Destroy(), QV_OK);
    ExpectGone(m_player);
    EXPECT_TRUE(m_site.WaitForOpenSessions(kKwomoSdk, 1));
}

INSTANTIATE_TEST_SUITE_P(, FromACallback, testing::ValuesIn(kCallbacks), NameOfCallback);

// As a host does that starts anew when it is told of a stop, and a release has stopped the stream.
TEST(CallingBack, AReleaseEndsThoughTheCallbacksThatItWaitsForAskForTheEnvironment)
{
    CWatchdog watchdog;
    const CWatchdog::CWatch watch(watchdog, "a release");
    CSite site;
    CPlayer player(site);
    std::promise<std::pair<int, int>> answers;
    AtStatus<QV_STATUS_STREAM_STOPPED>(player, [&] { answers.set_value({QV_InitEnv(0), QV_UnInitEnv()}); });
    ASSERT_EQ(kDeviceLive.start(site, player, {}), QV_OK);
    ASSERT_TRUE(player.WaitForMorePictures());

    EXPECT_EQ(QV_UnInitEnv(), QV_OK);
    EXPECT_EQ(answers.get_future().get(), std::pair(QV_ERR_UNSUPPORTED, QV_ERR_UNSUPPORTED));
    EXPECT_EQ(QV_CreateInstance(QV_PLAY_LIVE), -1);
}

// The stop's status comes on the thread that deletes the players.
TEST(CallingBack, AReleaseEndsThoughTheHostEndsTheThreadThatTellsOfTheStop)
{
    CWatchdog watchdog;
    const CWatchdog::CWatch watch(watchdog, "a release");
    {
        CSite site;
        CPlayer player(site);
        std::atomic<bool> ending = false;
        AtStatus<QV_STATUS_STREAM_STOPPED>(player, [&] {
            ending = true;
            pthread_exit(nullptr);
        });
        ASSERT_EQ(kDeviceLive.start(site, player, {}), QV_OK);
        ASSERT_TRUE(player.WaitForMorePictures());

        EXPECT_EQ(QV_UnInitEnv(), QV_OK);
        EXPECT_TRUE(ending);
        EXPECT_EQ(site.Device()->OpenHandles(), 0U);
    }
    CSite site;
    CPlayer player(site);
    ASSERT_EQ(kDeviceLive.start(site, player, {}), QV_OK);
    EXPECT_TRUE(player.WaitForMorePictures());
}

/// A way in which an interpreter's host leaves as it plays, which ExitingHost.py is told.
struct Leaving
{
    const char* name;
    const char* way;
};

constexpr Leaving kLeavings[] = {
    {"ReleasingInItsExitHook", "release-at-exit"},
    {"StoppingAndClearingFirst", "clear-first"},
};

class AnInterpreter : public testing::TestWithParam<Leaving>
{};

/// What the interpreter needs to load a library built with a sanitizer. The interpreter's own memory is no concern of
/// ours, nor are the threads of a player that a host leaves unreleased on purpose: they are ended, but not joined.
std::vector<std::string> InterpreterEnvironment()
{
    if (*SANITIZER_RUNTIME == '\0')
    {
        return {};
    }
    std::vector<std::string> environment{std::string("LD_PRELOAD=") + SANITIZER_RUNTIME};
#if defined(__SANITIZE_THREAD__)
    const char* options = std::getenv("TSAN_OPTIONS");
    environment.push_back("TSAN_OPTIONS=" + (options ? std::string(options) + ":" : std::string()) +
                          "report_thread_leaks=0");
#else
    environment.emplace_back("ASAN_OPTIONS=detect_leaks=0");
#endif
    return environment;
}

// Once it has been finalised, it can be called back no more.
TEST_P(AnInterpreter, ExitsWellAsItPlays)
{
    constexpr int kRuns = 5; // A callback comes late in some runs only.
    const std::vector<std::string> environment = InterpreterEnvironment();
    CMediaFolder media;
    media.AddCamera(kCamera);
    for (int run = 0; run < kRuns; ++run)
    {
        const RunResult host =
            RunProgram({PYTHON_INTERPRETER, EXITING_HOST, GetParam().way, DistPath("libQuorvidPluginManager.so"),
                        DistPath(kVantorSdk), std::to_string(kCamera)},
                       environment);
        ASSERT_EQ(host.exitCode, 0) << "run " << run << ": " << host.errors;
    }
}

INSTANTIATE_TEST_SUITE_P(, AnInterpreter, testing::ValuesIn(kLeavings),
                         [](const auto& instance) { return instance.param.name; });

/// A callback of a live player, and its setter with null.
struct Clearing
{
    const char* name;
    /// Runs the call in the callback, at its first event.
    void (*once)(CPlayer& player, std::function<void()> call);
    /// How many times the callback has been called.
    size_t (*calls)(const CPlayer& player);
    int (*clear)(int handle);
};

constexpr Clearing kClearings[] = {
    {"Status", AtStatus<QV_STATUS_STREAM_STARTED>, [](const CPlayer& player) { return player.Statuses().size(); },
     [](int handle) {
         QV_SetMsgInfoCallBack(handle, nullptr, nullptr);
         return QV_OK;
     }},
    {"Block", AtBlock, [](const CPlayer& player) { return player.BlockCount(); },
     [](int handle) { return QV_SetStreamDataCallBack(handle, nullptr, nullptr); }},
    {"Picture", AtPicture, [](const CPlayer& player) { return player.DecodedFrames().size(); },
     [](int handle) { return QV_SetDecDataCallBack(handle, nullptr, nullptr); }},
};

class AClear : public testing::TestWithParam<Clearing>
{
protected:
    /// Shows that the play goes on, and that the callback has not been called since it was `calls`.
    void ExpectNoMoreCallsThan(size_t calls)
    {
        EXPECT_TRUE(m_player.WaitForMorePictures());
        EXPECT_EQ(GetParam().calls(m_player), calls);
    }

    CWatchdog m_watchdog;
    const CWatchdog::CWatch m_watch{m_watchdog, GetParam().name};
    CSite m_site;
    CPlayer m_player{m_site};
};

// As a host does that frees a window's data once it has cleared its callbacks.
TEST_P(AClear, MadeWhileTheCallbackRunsElsewhereReturnsOnceItHasReturned)
{
    std::promise<void> inside;
    std::promise<void> release;
    std::atomic<bool> returned = false;
    GetParam().once(m_player, [&, released = release.get_future().share()] {
        inside.set_value();
        released.wait();
        returned = true;
    });
    ASSERT_EQ(kDeviceLive.start(m_site, m_player, {}), QV_OK);
    inside.get_future().wait();

    std::atomic<int> clearer = 0;
    std::atomic<bool> cleared = false;
    bool clearedAfterTheCallback = false;
    int answer = -1;
    std::jthread clearing([&] {
        clearer = static_cast<int>(gettid());
        answer = GetParam().clear(m_player.Handle());
        clearedAfterTheCallback = returned;
        cleared = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return cleared || (clearer != 0 && IsAsleep(clearer)); }));
    EXPECT_FALSE(cleared) << "the clear has returned while the callback runs";
    release.set_value();
    clearing.join();
    EXPECT_EQ(answer, QV_OK);
    EXPECT_TRUE(clearedAfterTheCallback);
    ExpectNoMoreCallsThan(GetParam().calls(m_player));
}

TEST_P(AClear, MadeInTheCallbackItselfReturnsAtOnce)
{
    std::promise<std::pair<int, size_t>> cleared;
    GetParam().once(m_player, [&] {
        const int answer = GetParam().clear(m_player.Handle());
        cleared.set_value({answer, GetParam().calls(m_player)});
    });
    ASSERT_EQ(kDeviceLive.start(m_site, m_player, {}), QV_OK);
    const auto [answer, calls] = cleared.get_future().get();
    EXPECT_EQ(answer, QV_OK);
    ExpectNoMoreCallsThan(calls);
}

// As a host does that closes its whole wall when one camera is lost: once all are inside that callback, each player
// clears the next one's, which waits for the callback that clears its own.
TEST_P(AClear, OfEachOtherInACircleDoesNotDeadlock)
{
    constexpr size_t kPlayers = 3;
    std::latch allInside(kPlayers);
    std::promise<int> answers[kPlayers];
    CPlayer players[kPlayers] = {CPlayer(m_site), CPlayer(m_site), CPlayer(m_site)};
    for (size_t i = 0; i < kPlayers; ++i)
    {
        GetParam().once(players[i], [&, i] {
            allInside.arrive_and_wait();
            answers[i].set_value(GetParam().clear(players[(i + 1) % kPlayers].Handle()));
        });
    }
    for (CPlayer& player : players)
    {
        ASSERT_EQ(kDeviceLive.start(m_site, player, {}), QV_OK);
    }
    std::vector<int> answered;
    for (std::promise<int>& answer : answers)
    {
        answered.push_back(answer.get_future().get());
    }
    EXPECT_THAT(answered, testing::Each(AnyOf(QV_OK, QV_ERR_UNSUPPORTED)));
    EXPECT_LE(std::ranges::count(answered, QV_ERR_UNSUPPORTED), 1);
    // A host frees the data of a callback that it has cleared, so one that was not refused is called no more. The
    // status callback's setter answers nothing, and so is never refused.
    for (size_t i = 0; i < kPlayers; ++i)
    {
        if (answered[i] == QV_OK)
        {
            CPlayer& cleared = players[(i + 1) % kPlayers];
            const size_t calls = GetParam().calls(cleared);
            EXPECT_TRUE(cleared.WaitForMorePictures());
            EXPECT_EQ(Stop(cleared, QV_PLAY_LIVE), QV_OK); // Which is told.
            EXPECT_EQ(GetParam().calls(cleared), calls) << "cleared by player " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, AClear, testing::ValuesIn(kClearings),
                         [](const auto& instance) { return instance.param.name; });

/// How a host ends a player.
struct Ending
{
    const char* name;
    int (*end)(CPlayer& player, QVPlayType playType);
};

constexpr Ending kEndings[] = {
    {"Stop", [](CPlayer& player, QVPlayType playType) { return Stop(player, playType); }},
    {"Destroy", [](CPlayer& player, QVPlayType) { return player.Destroy(); }},
};

class InACircle : public testing::TestWithParam<std::tuple<Callback, Ending>>
{};

// As a host does that closes its whole wall when one camera is lost: once all are inside that callback, each player
// ends the next.
TEST_P(InACircle, PlayersThatEndEachOtherDoNotDeadlock)
{
    constexpr size_t kPlayers = 3;
    const auto& [callback, ending] = GetParam();
    CWatchdog watchdog;
    const CWatchdog::CWatch watch(watchdog, callback.name);
    CSite site;
    std::latch allInside(kPlayers);
    std::promise<int> ends[kPlayers];
    CPlayer players[kPlayers] = {CPlayer(site, callback.playType), CPlayer(site, callback.playType),
                                 CPlayer(site, callback.playType)};
    for (size_t i = 0; i < kPlayers; ++i)
    {
        callback.once(players[i], [&, i] {
            allInside.arrive_and_wait();
            ends[i].set_value(ending.end(players[(i + 1) % kPlayers], callback.playType));
        });
    }
    for (CPlayer& player : players)
    {
        ASSERT_EQ((callback.playType == QV_PLAY_LIVE ? kDeviceLive : kDevice).start(site, player, {}), QV_OK);
    }
    std::vector<int> answers;
    for (std::promise<int>& end : ends)
    {
        answers.push_back(end.get_future().get());
    }
    EXPECT_THAT(answers, testing::Each(AnyOf(QV_OK, QV_ERR_UNSUPPORTED)));
    EXPECT_LE(std::ranges::count(answers, QV_ERR_UNSUPPORTED), 1);
}

std::string NameOfCircle(const testing::TestParamInfo<InACircle::ParamType>& info)
{
    return std::string(std::get<Callback>(info.param).name) + std::get<Ending>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(, InACircle, testing::Combine(testing::ValuesIn(kCallbacks), testing::ValuesIn(kEndings)),
                         NameOfCircle);

} // namespace
} // namespace Test
