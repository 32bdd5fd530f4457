/*
 * Takes the figures of the bench's table, with one function for each kind of run. They read
 * memory, threads, CPU time or the clock around the work and answer the difference; live walls go
 * through CWall, single players through OnePlayer. Two signals tell how far the work is: the
 * library's callbacks, polled seldom, and the frame number in the window's pixels, polled closely
 * where a delay is timed. Peak memory holds for the whole process, so runs that read it must not
 * share one.
 */
#include "bench/Measurements.h"

#include "Runtime/Mutex.h"
#include "Support/ThisProcess.h"
#include "bench/Floors.h"
#include "bench/Host.h"

#include <deque>
#include <thread>

namespace Bench
{
namespace
{

using namespace std::chrono_literals;

/// Seldom enough to cost nothing beside what is measured.
constexpr Clock::duration kStatusPollInterval = 20ms;
/// So many GOPs long are the steps back.
constexpr int kGopBoundariesStepped = 2;
/// The time of a recording's first picture, in ms since 1970: it has no creation time, and begins at this midnight.
constexpr int64_t kRecordingBeginMs = 1704067200000;
constexpr int64_t kMsPerSecond = 1000;

/// Live cameras, each in a window of its own.
class CWall
{
public:
    // All windows are made before a player exists: players keep references to them, which a
    // growing vector would break.
    explicit CWall(int cameras) { std::generate_n(std::back_inserter(m_windows), cameras, &MakeWindow); }

    /// Returns when all show a picture.
    void Start(const Clip& clip, bool countsFrames)
    {
        for (Test::CWindow& window : m_windows)
        {
            CPlayer& player = m_players.emplace_back(m_environment, QV_PLAY_LIVE, window);
            if (countsFrames)
            {
                player.CountFrames();
            }
            player.StartLive(clip);
            Await([&] { return player.HasPicture(); }, kStatusPollInterval, "a first picture");
        }
    }

    const std::deque<CPlayer>& Players() const { return m_players; }

private:
    const CEnvironment m_environment;
    std::vector<Test::CWindow> m_windows;
    // A deque, since emplace_back leaves its elements where they are, and the library holds each
    // player's address. Declared last, so that the players are destroyed before their windows and
    // the environment.
    std::deque<CPlayer> m_players;
};

// The order of the members matters: the player uses the environment and the window, so it is made
// last and destroyed first.
struct OnePlayer
{
    explicit OnePlayer(QVPlayType type) : player(environment, type, window) {}

    /// Starts the recording, and holds it at that second.
    void HoldAt(const Clip& clip, int second)
    {
        player.StartRecording(clip, false);
        Await([&] { return player.HasPicture(); }, kStatusPollInterval, "a first picture");
        // Paused before the seek, so that the frame sought stays on show; in play it might be gone
        // before a poll sees it.
        Check(QV_Pause(player.Handle(), 1), "QV_Pause");
        SeekAndAwait(second);
    }

    void SeekAndAwait(int second)
    {
        player.Seek(second);
        // Frames are numbered from 0, so at 25 frames a second, second 4 is awaited as frame 100.
        player.AwaitFrame([&](int number) { return number == second * kFrameRate; });
    }

    void PlayThrough(const Clip& clip, bool backward)
    {
        player.StartRecording(clip, backward);
        Await([&] { return player.HasFinished(); }, 5 * kStatusPollInterval, "the recording's end");
    }

    const CEnvironment environment;
    Test::CWindow window = MakeWindow();
    CPlayer player;
};

/// When the frames of a live stream have come. Each is one block.
class CArrivals
{
public:
    static void OnBlock(int /*handle*/, void* user, int type, unsigned char* /*data*/, unsigned /*size*/)
    {
        auto& self = *static_cast<CArrivals*>(user);
        // The library may add a time while Of reads them, hence the lock. Blocks of other types
        // are left out, since an index in m_vTimes must be the frame's place in the stream.
        const CScopedLock lock(self.m_mtxTimes);
        if (type == QV_STREAM_DATA)
        {
            self.m_vTimes.push_back(Clock::now());
        }
    }

    /// The camera loops, so that is the latest frame with this number.
    Clock::time_point Of(int number, const Clip& clip)
    {
        const CScopedLock lock(m_mtxTimes);
        const size_t last = m_vTimes.size() - 1;
        // Steps back from the last arrival to the latest index that equals `number` modulo the
        // clip's frames. With 250 frames, `last` at 612 and number 100, 512 % 250 is 12, so index
        // 600 is taken. The frame must have arrived already, so that `last` is not below `number`.
        return m_vTimes.at(last - (last - number) % clip.Frames());
    }

private:
    CMutex m_mtxTimes{ELockRank::BenchTimes};
    std::vector<Clock::time_point> m_vTimes QV_GUARDED_BY(m_mtxTimes);
};

template <typename Work>
Clock::duration TimeOf(Work work)
{
    const Clock::time_point begin = Clock::now();
    work();
    return Clock::now() - begin;
}

} // namespace

CameraCost MeasureWall(const Clip& clip, int cameras, int seconds)
{
    CWall wall(cameras);
    // Read once the windows and the environment are there, so that only what the players add is
    // counted.
    const double memoryBefore = ResidentMemory();
    wall.Start(clip, false);

    const double cpuBefore = CpuMs();
    // A sleep may last longer than asked, so the rate is taken over the time that it really took.
    const Clock::duration watched = TimeOf([&] { std::this_thread::sleep_for(std::chrono::seconds(seconds)); });
    return {.cpuMsPerSecond = (CpuMs() - cpuBefore) / std::chrono::duration<double>(watched).count() / cameras,
            .memory = (ResidentMemory() - memoryBefore) / cameras};
}

int CountDroppedFrames(const Clip& clip, int cameras, int seconds)
{
    CWall wall(cameras);
    wall.Start(clip, true);
    int dropped = 0;
    for (const CPlayer& player : wall.Players())
    {
        // Waits for a number of shown frames, not for a time, so that a slow camera has had its
        // full share before the gaps are summed.
        Await([&] { return player.ShownFrames() >= seconds * kFrameRate; }, kStatusPollInterval, "a camera's frames");
    }
    for (const CPlayer& player : wall.Players())
    {
        dropped += player.DroppedFrames();
    }
    return dropped;
}

CTimes MeasureLiveStart(const Clip& clip, int repeats)
{
    OnePlayer host(QV_PLAY_LIVE);
    CTimes times;
    for (int count = 0; count < repeats; ++count)
    {
        host.window.Expose();
        times.Add(TimeOf([&] {
            host.player.StartLive(clip);
            host.player.AwaitFrame([](int) { return true; });
        }));
        host.player.Stop();
    }
    return times;
}

CTimes MeasureLiveDelay(const Clip& clip, int seconds)
{
    // Declared before the host, so that it outlives the player, whose handle holds a pointer to
    // it.
    CArrivals arrivals;
    OnePlayer host(QV_PLAY_LIVE);
    Check(QV_SetStreamDataCallBack(host.player.Handle(), &CArrivals::OnBlock, &arrivals), "QV_SetStreamDataCallBack");
    host.player.StartLive(clip);

    CTimes times;
    int shown = host.player.AwaitFrame([](int) { return true; });
    for (int count = 0; count < seconds * kFrameRate; ++count)
    {
        shown = host.player.AwaitFrame([&](int number) { return number != shown; });
        // The time includes the wait until the next poll of the pixels, as AwaitFrame looks only
        // at intervals.
        times.Add(Clock::now() - arrivals.Of(shown, clip));
    }
    return times;
}

ScrubCost MeasureScrubbing(const Clip& clip, const std::string& clipPath, int seeks)
{
    OnePlayer host(QV_PLAY_BACK);
    CSeekStages stages(host.player.Handle());
    const CClipDecoder alone(clipPath, clip, kFrameThreads.back());
    static_cast<void>(alone.DecodeSeek(kFirstSeekSecond)); // Its memory is not the player's.
    const double memoryBefore = ResidentMemory();
    host.HoldAt(clip, kFirstSeekSecond);

    ScrubCost cost;
    for (const int second : SeekSeconds(clip, seeks))
    {
        std::this_thread::sleep_for(kPauseBetweenSeeks);
        cost.decodesAlone.Add(alone.DecodeSeek(second));
        // The pause is repeated, so that the player's seek follows an idle time of the same length
        // as the decode alone did.
        std::this_thread::sleep_for(kPauseBetweenSeeks);
        stages.Begin();
        cost.seeks.Add(TimeOf([&] { host.SeekAndAwait(second); }));
        stages.End(kRecordingBeginMs + second * kMsPerSecond);
    }
    cost.stages = stages.Times();

    // From a key frame, so that the turn and one more step each enter an earlier GOP.
    const int second = clip.seconds * 2 / 3;
    std::this_thread::sleep_for(kPauseBetweenSeeks);
    host.SeekAndAwait(second);
    for (int step = 1; step <= kGopBoundariesStepped * clip.gop; ++step)
    {
        // Each step must show exactly the frame before the last one: from second 20 at 25 frames a
        // second, which is frame 500, step 1 awaits 499.
        cost.stepsBack.Add(TimeOf([&] {
            Check(QV_Frame(host.player.Handle(), 1), "QV_Frame");
            host.player.AwaitFrame([&](int number) { return number == second * kFrameRate - step; });
        }));
    }
    cost.memory = PeakResidentMemory() - memoryBefore;
    return cost;
}

PlayCost MeasurePlay(const Clip& clip, bool backward)
{
    OnePlayer host(QV_PLAY_BACK);
    const double memoryBefore = ResidentMemory();
    const double cpuBefore = CpuMs();
    host.PlayThrough(clip, backward);
    return {.cpuMs = CpuMs() - cpuBefore, .memory = PeakResidentMemory() - memoryBefore};
}

int CountFramesShownBackward(const Clip& clip)
{
    OnePlayer host(QV_PLAY_BACK);
    host.player.CountFrames();
    host.PlayThrough(clip, true);
    return host.player.ShownFrames();
}

IdleCost MeasureIdleHandles(int count)
{
    const CEnvironment environment;
    const IdleCost before{ResidentMemory(), Test::CountThreads()};
    for (int made = 0; made < count; ++made)
    {
        // A handle of 0 or more becomes 0, which Check compares with QV_OK; a negative answer
        // passes through unchanged and is thrown.
        Check(std::min(QV_CreateInstance(made % 2 == 0 ? QV_PLAY_LIVE : QV_PLAY_BACK), 0), "QV_CreateInstance");
    }
    // The handles are still open here, so the differences show what they hold.
    return {ResidentMemory() - before.memory, Test::CountThreads() - before.threads};
}

} // namespace Bench
