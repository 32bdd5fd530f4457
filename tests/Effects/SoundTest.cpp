/*
 * Plays tones of known pitch and loudness and measures what arrives at a substitute sound device.
 * PlayTone starts a stream, the test opens its sound, and Listen or FallsSilent watches the
 * samples the device has gathered. Level reports come by callback and are checked even without
 * opened sound. Since the device writes in bursts, the helpers wait for conditions rather than for
 * fixed times.
 */
#include "Effects/EffectsFixture.h"
#include "Support/SoundDevice.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Test
{
namespace
{

// Half a second at 8000 samples a second, a quarter at 16000.
constexpr size_t kExcerpt = 4000;

// Measures the peak, not the average, and needs at least one sample.
double Amplitude(const std::vector<int16_t>& samples)
{
    return std::ranges::max(samples) / 32768.0;
}

// Counts upward passes through zero, one for each wave. At 8000 samples a second, 300 rises in
// 4000 samples give 300 * 8000 / 4000 = 600 Hz; one rise more or less changes that by 2 Hz, or by
// 4 at 16000.
double Pitch(const std::vector<int16_t>& samples, int rate)
{
    int rises = 0;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        rises += samples[i - 1] < 0 && samples[i] >= 0;
    }
    return 1.0 * rises * rate / static_cast<double>(samples.size());
}

std::atomic<int> g_firstReports;
std::atomic<int> g_secondReports;
// -1 until the handover was tried.
std::atomic<int> g_handOver = -1;

void CountSecond(int /*handle*/, OUT_PUT_DB_INFO* /*level*/, void* /*user*/)
{
    ++g_secondReports;
}

// Registers its successor from inside its own call, so registration must not wait for a running
// report to end.
void HandOver(int handle, OUT_PUT_DB_INFO* /*level*/, void* /*user*/)
{
    ++g_firstReports;
    g_handOver = QV_RegisterAudioDataVolumeCallBack(handle, CountSecond, nullptr, 0, nullptr);
}

// Bases are constructed in the order they are listed, so standing before CEffectsFixture sets the
// device up before any player exists and removes it after the last one.
struct DeviceFirst
{
    CSoundDevice m_device;
};

class Sounds : protected DeviceFirst, public CEffectsFixture
{
protected:
    /// Waits for fresh sound, beyond what the device may still have held, and answers it.
    std::vector<int16_t> Listen()
    {
        // Three excerpts more than now, of which the last is used, so samples from before a change
        // do not reach the result.
        const size_t enough = m_device.Heard().size() + 3 * kExcerpt;
        std::vector<int16_t> heard;
        EXPECT_TRUE(WaitUntil([&] { return (heard = m_device.Heard()).size() >= enough; }));
        // Keeps the iterators below valid if the wait timed out with too few samples.
        heard.resize(std::max(heard.size(), kExcerpt));
        return {heard.end() - kExcerpt, heard.end()};
    }

    /// The device writes in bursts, so this looks for a silence longer than the gaps between those.
    bool FallsSilent()
    {
        return WaitUntil(
            [&] {
                const size_t heard = m_device.Heard().size();
                return HoldsFor([&] { return m_device.Heard().size() == heard; }, std::chrono::milliseconds(700));
            },
            std::chrono::seconds(10));
    }

    void PlayTone(Sound codec = Sound::ALaw, double loudness = 0.5)
    {
        Play({.frames = 1500, .sound = codec, .pitchHz = 600, .loudness = loudness});
    }
};

TEST_F(Sounds, AToneComesOutAtItsPitchInEachCodec)
{
    for (const auto& [codec, rate] : {std::pair{Sound::ALaw, 8000}, {Sound::MuLaw, 8000}, {Sound::Aac, 16000}})
    {
        SCOPED_TRACE(static_cast<int>(codec));
        PlayTone(codec);
        // Also shows, from the second round on, that the stop had closed the sound.
        EXPECT_EQ(QV_IsOpenSound(Handle()), 0);
        ASSERT_EQ(QV_OpenSound(Handle(), 1), QV_OK);
        EXPECT_EQ(QV_IsOpenSound(Handle()), 1);
        const std::vector<int16_t> heard = Listen();
        EXPECT_NEAR(Pitch(heard, rate), 600, 12);
        EXPECT_NEAR(Amplitude(heard), 0.5, 0.07);
        ASSERT_EQ(QV_StopPlayBack(Handle()), QV_OK);
    }
}

TEST_F(Sounds, FollowsTheVolumeAPauseTheSpeedAndAClose)
{
    PlayTone();
    EXPECT_EQ(QV_GetVolume(Handle()), QV_VOLUME_FULL);
    ASSERT_EQ(QV_SetVolume(Handle(), QV_VOLUME_FULL / 4), QV_OK);
    EXPECT_EQ(QV_GetVolume(Handle()), QV_VOLUME_FULL / 4);
    ASSERT_EQ(QV_OpenSound(Handle(), 1), QV_OK);
    // A quarter of the volume makes 0.5 into 0.125. It was set before the sound was opened and
    // must still apply.
    EXPECT_NEAR(Amplitude(Listen()), 0.125, 0.01);

    Pause(true);
    EXPECT_TRUE(FallsSilent());
    Pause(false);
    // Used for its wait: it fails unless new sound arrives, which the next silence needs as its
    // starting point.
    Listen();
    ASSERT_EQ(QV_Slow(Handle()), QV_OK);
    EXPECT_TRUE(FallsSilent());
    ASSERT_EQ(QV_Normal(Handle()), QV_OK);
    Listen();
    QV_CloseSound(Handle());
    EXPECT_TRUE(FallsSilent());
    EXPECT_EQ(QV_IsOpenSound(Handle()), 0);
}

TEST_F(Sounds, OneThatIsNotSharedSilencesALiveCameraUntilItIsClosed)
{
    m_host.AddCamera(2, {.frames = 1500, .sound = Sound::MuLaw});
    CPlayer live(m_host);
    ASSERT_EQ(live.StartLive(2), QV_OK);
    ASSERT_TRUE(live.WaitFor(QV_STATUS_FIRST_PICTURE));
    ASSERT_EQ(QV_OpenSound(live.Handle(), 1), QV_OK);
    // No pitch was given for this camera, so its tone is the default of 440 Hz.
    EXPECT_NEAR(Pitch(Listen(), 8000), 440, 12);

    Play();
    // The 0 asks for sound that is not shared, which must silence the live camera although its own
    // sound stays open.
    ASSERT_EQ(QV_OpenSound(Handle(), 0), QV_OK);
    EXPECT_TRUE(FallsSilent());
    ASSERT_EQ(QV_StopPlayBack(Handle()), QV_OK);
    // With the other stream gone, the live camera must be heard again without being reopened.
    Listen();
}

TEST_F(Sounds, ALocalFileIsHeardToo)
{
    PlayFile({.frames = 1500, .sound = Sound::Aac, .pitchHz = 600});
    ASSERT_EQ(QV_OpenSound(Handle(), 1), QV_OK);
    EXPECT_NEAR(Pitch(Listen(), 16000), 600, 12);
    ASSERT_EQ(QV_StopPlayFile(Handle()), QV_OK);
    EXPECT_TRUE(FallsSilent());
}

TEST_F(Sounds, TheLevelTellsLoudFromQuietWhileClosedAndWhateverTheVolume)
{
    static std::atomic<float> s_level;
    static std::atomic<int> s_reports;
    // Without captures the lambda converts to a plain function pointer, which is why its results
    // are in statics.
    const auto report = [](int /*handle*/, OUT_PUT_DB_INFO* level, void* /*user*/) {
        s_level = level->fAverageDb;
        ++s_reports;
    };
    ASSERT_EQ(QV_RegisterAudioDataVolumeCallBack(Handle(), report, nullptr, 100, nullptr), QV_OK);
    for (const double loudness : {0.8, 0.05})
    {
        PlayTone(Sound::Aac, loudness);
        ASSERT_EQ(QV_SetVolume(Handle(), QV_VOLUME_SILENT), QV_OK);
        // Reset after the new tone has started, so that four fresh reports precede the check.
        s_reports = 0;
        ASSERT_TRUE(WaitUntil([] { return s_reports >= 4; }));
        // A sine's effective value is its peak divided by the root of 2: 0.8 gives about -4.9 dB
        // and 0.05 about -29.
        EXPECT_NEAR(s_level, 20 * std::log10(loudness / std::sqrt(2)), 1);
        ASSERT_EQ(QV_StopPlayBack(Handle()), QV_OK);
    }
    EXPECT_TRUE(m_device.Heard().empty());
}

TEST_F(Sounds, AListenerMayHandOverToAnotherFromItsOwnReport)
{
    ASSERT_EQ(QV_RegisterAudioDataVolumeCallBack(Handle(), HandOver, nullptr, 0, nullptr), QV_OK);
    PlayTone();
    ASSERT_TRUE(WaitUntil([] { return g_secondReports >= 3; }));
    // Exactly one, as the handover inside the first report must stop any further ones.
    EXPECT_EQ(g_firstReports, 1);
    EXPECT_EQ(g_handOver, QV_OK);
}

TEST_F(Sounds, AMissingDeviceHoldsNothingAndSaysNothing)
{
    m_device.Configure("");
    const CStderrCapture complaints;
    PlayTone();
    // Answers QV_OK although there is no device; pictures must go on and nothing may be written to
    // stderr.
    EXPECT_EQ(QV_OpenSound(Handle(), 1), QV_OK);
    EXPECT_TRUE(m_player.WaitForMorePictures(10));
    EXPECT_EQ(complaints.Text(), "");
}

TEST_F(Sounds, AStuckDeviceHoldsNeitherThePictureNorAStop)
{
    const CTempFolder folder;
    const std::string pipe = folder.PathOf("pipe"); // Opening it waits for a reader.
    ASSERT_EQ(mkfifo(pipe.c_str(), S_IRWXU), 0);
    // The device writes its sound into the pipe, and so blocks on opening it.
    m_device.Configure("pcm.default { type file; slave.pcm { type null }; file \"" + pipe + "\" }");
    PlayTone();
    EXPECT_EQ(QV_OpenSound(Handle(), 1), QV_OK);
    EXPECT_TRUE(m_player.WaitForMorePictures(25));
    EXPECT_EQ(QV_StopPlayBack(Handle()), QV_OK);
    // Opens the pipe for reading at last, which releases whatever is still waiting to open it.
    ReadFile(pipe);
}

} // namespace
} // namespace Test
