/*
 * Checks how the QV_ calls for effects answer to bad arguments, before a start, on a stream of
 * another kind and on a paused file, and then whether they survive being called from many threads
 * at once. For the races, Changes builds a list of functions that all work on one player handle,
 * and each gets a thread that repeats it with a rising round number. Meanwhile the main thread
 * starts, restarts, stops and finally destroys the same player. The threads ignore what the calls
 * return, since a call may well meet a player that is stopped or gone.
 */
#include "Effects/EffectsFixture.h"
#include "HostSupport/Recording.h"
#include "Support/SoundDevice.h"

#include <thread>

namespace Test
{
namespace
{

using Calls = CEffectsFixture;

// A handle that belongs to no player. With good arguments it gives QV_ERR_INVALID_HANDLE.
constexpr int kNoHandle = 500;
constexpr char kGraph[] =
    R"(<graph><text x="0.1" y="0.1">text</text><rect left="0" top="0" right="1" bottom="0.5" fill="0.2"/></graph>)";
// sizeof counts the closing zero of the string, which is not part of the graph.
constexpr int kGraphLength = sizeof(kGraph) - 1;

TEST_F(Calls, ArgumentsAreCheckedBeforeTheHandle)
{
    float value = 0;
    int id = 0;
    unsigned number = 0;
    // Each call has both an unknown handle and a bad argument, so QV_ERR_PARAMS proves that the
    // argument was judged first.
    for (const int result : {
             QV_SetDisplayRegion(kNoHandle, -0.1F, 0, 1, 1),
             QV_SetRotate(kNoHandle, 0, 3),
             QV_SetColorParam(kNoHandle, nullptr),
             QV_SetEnhanceParamConfig(kNoHandle, nullptr),
             QV_SetSmallEagleEyeRotate(kNoHandle, nullptr),
             QV_EnterDigitalZoom(kNoHandle, 0, 0),
             QV_UnRegisterDrawFun(kNoHandle, 2),
             QV_GetPictureSize(kNoHandle, &number, nullptr),
             QV_SetRegion(kNoHandle, 0, nullptr),
             QV_DrawGraph(kNoHandle, 0, &id, nullptr, 0),
             QV_DrawGraph(kNoHandle, 0, &id, "abc", 4),
             QV_ModGraph(kNoHandle, 0, 1, nullptr, 5, true),
             QV_GetPanoramaViewParam(kNoHandle, 0, nullptr, nullptr),
             QV_Snapshot(kNoHandle, nullptr, nullptr, 0),
             QV_Snapshot_V20(kNoHandle, nullptr, nullptr, 0),
             QV_FishEyeSetParamOnly(kNoHandle, 1, nullptr),
             QV_FishEyeGetParam(kNoHandle, 1, nullptr),
             QV_FishEyeGetViewParam(kNoHandle, 1, 0, nullptr),
             QV_FishEyeGetSpecialViewParam(kNoHandle, 1, 0, 0, nullptr),
             QV_FishEyeSetDisplayRegion(kNoHandle, 1, 0, 0, nullptr, 0, 1),
             QV_FishEyeGetCurrentPTZPort(kNoHandle, nullptr, &number),
             QV_FishEyePTZ2WindowEx(kNoHandle, 1, 1, {}, {}, {}, &value, nullptr),
             QV_FishEyeScan(kNoHandle, 1, 0, nullptr, &value, 1),
         })
    {
        EXPECT_EQ(result, QV_ERR_PARAMS);
    }
    EXPECT_EQ(QV_DrawGraph(kNoHandle, 0, nullptr, kGraph, kGraphLength), QV_ERR_INVALID_HANDLE);
    // The missing id is the exception to the order above: with an unknown handle the handle is
    // named, and only with a real one does the null pointer count.
    EXPECT_EQ(QV_DrawGraph(Handle(), 0, nullptr, kGraph, kGraphLength), QV_ERR_PARAMS);
    // These two don't answer with an error code: the volume is -1 on failure, and QV_OpenPOS gives
    // 0 for failure and 1 for success.
    EXPECT_EQ(QV_GetVolume(kNoHandle), -1);
    EXPECT_EQ(QV_OpenPOS(kNoHandle), 0);
}

TEST_F(Calls, BeforeAStartOnlySomeWork)
{
    unsigned format = 0;
    EXPECT_EQ(QV_GetVideoFormat(Handle(), &format), QV_ERR_NOT_PLAYING);
    // On failure the error is written into the format as well as returned.
    EXPECT_EQ(format, unsigned{QV_ERR_NOT_PLAYING});
    EXPECT_EQ(QV_OpenSound(Handle(), 1), QV_ERR_NOT_PLAYING);
    EXPECT_EQ(QV_SetVideoEnhance(Handle(), QV_ENHANCE_TONE, 1), QV_ERR_NOT_PLAYING);
    EXPECT_EQ(QV_SetPanoramaDisplayMode(Handle(), QV_PANORAMA_FLAT, nullptr), QV_ERR_NOT_PLAYING);
    EXPECT_EQ(QV_SetRegion(Handle(), 0, ""), QV_ERR_PARAMS);
    EXPECT_EQ(QV_GetVolume(Handle()), -1);

    EXPECT_EQ(QV_GetGraphNum(Handle(), 0), 0);
    EXPECT_EQ(QV_OpenPOS(Handle()), 1);
    EXPECT_EQ(QV_OpenRenderPrivateData(Handle(), 1), QV_OK);
    // The eagle eye call and the first fish-eye call are refused by the decoder module, which
    // IsDecoderCode reads from the code. The fish-eye call is refused only because fish-eye is not
    // enabled yet.
    EXPECT_PRED1(IsDecoderCode, QV_SetSmallEagleEyeMode(Handle(), 1));
    EXPECT_PRED1(IsDecoderCode, QV_FishEyeSetParam(Handle(), QV_FISHEYE_PTZ, QV_FISHEYE_WALL, 0, QV_FISHEYE_ON_CPU));
    EXPECT_EQ(QV_FishEyeEnable(Handle()), QV_OK);
    // The same call as before now succeeds. Its result is the number of the new port, and the
    // first one is 1.
    EXPECT_EQ(QV_FishEyeSetParam(Handle(), QV_FISHEYE_PTZ, QV_FISHEYE_WALL, 0, QV_FISHEYE_ON_CPU), 1);
}

TEST_F(Calls, ADahuaStreamHasNoFishEyeAndNoPos)
{
    m_host.AddCamera(1);
    CPlayer live(m_host);
    ASSERT_EQ(live.StartLive(1), QV_OK);
    ASSERT_TRUE(live.WaitFor(QV_STATUS_FIRST_PICTURE));
    Bytes dahuaHead = {4, 4, 4, 4};
    // The resize fills the block with zeros up to the full size of a stream head.
    dahuaHead.resize(QV_STREAM_HEAD_SIZE);
    m_host.Device()->SendBlock(QV_STREAM_HEAD, dahuaHead);
    // The stream that played first has already given one such status, so the wait is for the
    // second, which belongs to the new head.
    ASSERT_TRUE(live.WaitFor(QV_STATUS_DECODE_STARTED, 2));

    EXPECT_EQ(QV_FishEyeEnable(live.Handle()), QV_ERR_UNSUPPORTED);
    EXPECT_EQ(QV_FishEyeSetViewParam(live.Handle(), 1, QV_VIEW_ZOOM, 1000), QV_ERR_UNSUPPORTED);
    // The handle is valid and playing here, so the 0 comes from the kind of stream and not from
    // the handle.
    EXPECT_EQ(QV_OpenPOS(live.Handle()), 0);
}

TEST_F(Calls, ReachTheFilePlayerWhileItShows)
{
    PlayFile({.frames = 1500});
    // The picture has to stand still, because the checks below compare whole pictures exactly.
    Pause(true);
    const Picture bare = Grab();

    const CTempFolder folder;
    char path[300] = {};
    ASSERT_EQ(QV_Snapshot_V20(Handle(), (R"({"systemCfgPath":")" + folder.Path() + "\"}").c_str(), path, sizeof(path)),
              QV_OK);
    // Only the frame number is compared here, not the pixels: the snapshot must show the same
    // frame as the window.
    EXPECT_EQ(ReadLabel(Picture::Load(path)), ReadLabel(bare));

    // Each entry switches one effect on or off. As the picture must be exactly the bare one after
    // each switching off, no effect can hide in the check of the next.
    for (const std::function<int(bool)>& effect : std::vector<std::function<int(bool)>>{
             [&](bool on) { return QV_SetRegion(Handle(), QV_REGION_MAIN, on ? kGraph : "<graphs/>"); },
             [&](bool on) { return QV_SetVideoEnhance(Handle(), QV_ENHANCE_TONE, on); },
             [&](bool on) { return QV_SetPanoramaDisplayMode(Handle(), on, nullptr); },
             [&](bool on) { return QV_SetRotate(Handle(), QV_REGION_MAIN, on ? QV_ROTATE_180 : QV_ROTATE_NONE); },
         })
    {
        ASSERT_EQ(effect(true), QV_OK);
        EXPECT_FALSE(Grab() == bare);
        ASSERT_EQ(effect(false), QV_OK);
        EXPECT_TRUE(Grab() == bare);
    }
    // The draw mode is only kept: the picture goes on filling its window.
    EXPECT_EQ(QV_SetRenderDrawMode(Handle(), 2, 0), QV_OK);
    EXPECT_TRUE(Grab() == bare);
}

/// The windows that the changes show their views in.
struct ViewWindows
{
    QVWindow fishEye;
    QVWindow zoom;
    QVWindow region;
};

/// Each entry changes one effect; its argument counts the rounds.
std::vector<std::function<void(int)>> Changes(int handle, const ViewWindows& windows, const std::string& folder)
{
    // The functions capture by copy, so they stay valid after the arguments of this call are gone.
    return {
        [=](int round) {
            QV_OpenSound(handle, round % 2);
            // The cast wraps round: round 66 gives 65934, which becomes 398.
            QV_SetVolume(handle, static_cast<unsigned short>(round * 999));
            // The callback calls back into the library for the same player, so a lock held during
            // the callback would show as a hang.
            QV_RegisterAudioDataVolumeCallBack(
                handle, [](int self, OUT_PUT_DB_INFO*, void*) { QV_GetVolume(self); }, nullptr, 0, nullptr);
            if (round % 8 == 0)
            {
                QV_CloseSound(handle);
            }
        },
        [=](int round) {
            int id = 0;
            QV_DrawGraph(handle, 0, &id, kGraph, kGraphLength);
            QV_SetDisplayRegion(handle, 0.1F * static_cast<float>(round % 5), 0, 1, 1);
            // The rotation runs through -1, 0, 1 and 2.
            QV_SetRotate(handle, 0, round % 4 - 1);
            QV_ModGraph(handle, 0, id - 1, nullptr, 0, false);
            // The region alternates while every third round clears, so both regions get graphs and
            // lose them: round 0 clears region 0, round 1 fills region 1, round 2 fills region 0
            // and round 3 clears region 1.
            QV_SetRegion(handle, round % 2, round % 3 == 0 ? "<graphs/>" : kGraph);
        },
        [=](int round) {
            // The remainder keeps each value between 0 and QV_COLOR_MAX, and the different steps
            // keep the four values from moving together.
            const auto level = [round](int step) { return static_cast<uint32_t>(round * step % (QV_COLOR_MAX + 1)); };
            const COLOR_PARAM colour = {static_cast<uint32_t>(round % 2), level(7), level(13), level(29), level(3)};
            QV_SetColorParam(handle, &colour);
            QV_SetDisplayRegionEx(handle, 1, 0.1F * static_cast<float>(round % 5), 0, 1, 1, windows.region,
                                  round % 3 != 0);
            if (round % 2 == 0)
            {
                QV_EnterDigitalZoom(handle, windows.zoom, round % 4 == 0);
            }
            else
            {
                QV_LeaveDigtalZoom(handle);
            }
        },
        [=](int round) {
            const VIE_MODULE_PARAM param = {.moduFlag = QV_ENHANCE_LENS, .lensWarp = round % 100};
            QV_SetEnhanceParamConfig(handle, &param);
            // The remainder is taken before the shift, so the module runs through the bits 1 to
            // 64. As 7 is odd, each module is met both on and off: bit 1 is switched off in round
            // 0 and on in round 7.
            QV_SetVideoEnhance(handle, 1 << round % 7, round % 2);
            QV_SetPanoramaViewParam(handle, QV_VIEW_YAW, static_cast<float>(round % 180), nullptr);
            QV_SetPanoramaDisplayMode(handle, round % 8 == 0, nullptr);
        },
        [=](int round) {
            QV_FishEyeEnable(handle);
            // The result is used as a port without a check. When the call fails, the calls below
            // get its error code as their port and have to cope with it.
            const int port = QV_FishEyeSetParam(handle, QV_FISHEYE_PTZ + round % 3, QV_FISHEYE_CEILING, windows.fishEye,
                                                QV_FISHEYE_ON_CPU);
            QV_FishEyeSetPTZOutLineShowMode(handle, round % 3);
            QV_FishEyeSetViewParam(handle, port, QV_VIEW_YAW, 40);
            const bool isPtz = round % 3 == 0;
            // The update type follows the kind of view: rounds divisible by 3 made a PTZ view and
            // set its zoom, from 1 to 4, while the others set an offset.
            const FishEyeFecParam param = {.nUpDateType = isPtz ? QV_FISHEYE_SET_ZOOM : QV_FISHEYE_SET_OFFSET,
                                           .fZoom = static_cast<float>(1 + round % 4),
                                           .fWideScanOffset = static_cast<float>(round % 90)};
            QV_FishEyeSetParamOnly(handle, port, &param);
            const QVRect part = {0, 0, 40 + round % 40, 30};
            QV_FishEyeSetDisplayRegion(handle, port, 0, 0, &part, round % 2 == 0 ? windows.region : 0, round % 3 != 0);
            QV_FishEyeSetWnd(handle, port, round % 2 == 0 ? windows.fishEye : 0);
            const std::string json = R"({"snapMode":)" + std::to_string(1 + round % 2) +
                                     R"(,"snapTimes":2,"snapTimeInterval":20,)" +
                                     R"("FishEyeAbility":true,"FishEyeSubPort":)" + std::to_string(port) +
                                     R"(,"systemCfgPath":")" + folder + "\"}";
            char path[300];
            QV_Snapshot_V20(handle, json.c_str(), path, sizeof(path));
            // Every fourth round ends fish-eye altogether. The others delete the port before the
            // one just set up, so the new one is still there for the next round and for the entry
            // below.
            round % 4 == 0 ? QV_FishEyeDisable(handle) : QV_FishEyeDelPort(handle, port - 1);
        },
        // On whichever PTZ view is current, while the entry above makes and deletes them.
        [=](int round) {
            FISHEYEPTZPoint aim{};
            unsigned port = 0;
            // The view may be deleted by the other thread right after this call, so the port can
            // be stale in all the calls that follow.
            QV_FishEyeGetCurrentPTZPort(handle, &aim, &port);
            const FishEyeFecParam param = {.nUpDateType = QV_FISHEYE_SET_POSITION | QV_FISHEYE_SET_COLOR,
                                           .fPTZPositionX = 0.5F,
                                           .fPTZPositionY = 0.3F,
                                           .stPTZColor = {255, 0, 0, static_cast<uint8_t>(round)}};
            QV_FishEyeSetParamOnly(handle, port, &param);
            float x = 0.5F;
            float y = 0.3F;
            QV_FishEyeScan(handle, port, static_cast<float>(round % 30), &x, &y, QV_FISHEYE_CEILING);
            // The two conversions go opposite ways, from the original picture to the view and
            // back, and share x and y.
            QV_FishEyePTZ2WindowEx(handle, port, QV_FISHEYE_ORIGINAL, {}, {}, {0.5F, 0.5F}, &x, &y);
            QV_FishEyePTZ2WindowEx(handle, QV_FISHEYE_ORIGINAL, port, {}, {}, {0.5F, 0.3F}, &x, &y);
        },
    };
}

/// How the races start and stop a stream of one of the cameras.
struct Stream
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    QVPlayType playType;
    // Plain function pointers, so the lambdas given here must not capture anything.
    int (*start)(CHost& host, CPlayer& player, int camera);
    int (*stop)(int handle);
};

const Stream kStreams[] = {
    {"Live", QV_PLAY_LIVE, [](CHost&, CPlayer& player, int camera) { return player.StartLive(camera); },
     QV_StopRealPlay},
    {"Recorded", QV_PLAY_BACK,
     [](CHost& host, CPlayer& player, int camera) {
         return StartRecording(player, RecordingRequest(host, camera, 0, 60));
     },
     QV_StopPlayBack},
};

class Races : public testing::TestWithParam<Stream>
{};

INSTANTIATE_TEST_SUITE_P(Streams, Races, testing::ValuesIn(kStreams), [](const auto& test) { return test.param.name; });

TEST_P(Races, EveryEffectChangesWhileTheStreamPlaysRestartsAndStops)
{
    const Stream& stream = GetParam();
    const CSoundDevice device;
    const CTempFolder folder;
    const CWindow fishEye(80, 60);
    const CWindow zoom(80, 60);
    const CWindow region(80, 60);
    CHost host;
    host.AddCamera(1, {.gop = 5, .sound = Sound::Aac});
    // The second camera differs in codec, size and sound, so changing cameras also changes what
    // has to be decoded.
    host.AddCamera(2, {.codec = Codec::H265, .gop = 5, .width = 202, .height = 114, .sound = Sound::ALaw});
    CPlayer player(host, stream.playType);

    // Declared last and therefore destroyed first: each std::jthread asks its loop to stop and
    // joins it while the player, host and windows still exist. This also holds when an assertion
    // leaves the test early.
    std::vector<std::jthread> threads;
    for (const auto& change : Changes(player.Handle(), {fishEye.Id(), zoom.Id(), region.Id()}, folder.Path()))
    {
        // The function is captured by copy because the list it comes from is gone after this loop,
        // while the threads run on.
        threads.emplace_back([change](const std::stop_token& stop) {
            for (int round = 0; !stop.stop_requested(); ++round)
            {
                change(round);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    for (int round = 0; round < 6; ++round)
    {
        ASSERT_EQ(stream.start(host, player, 1 + round % 2), QV_OK);
        ASSERT_TRUE(player.WaitForMorePictures(6));
        // Rounds 1, 2, 4 and 5 stop the stream. After rounds 0 and 3 the next start meets a stream
        // that is still playing, and a different camera.
        if (round % 3 != 0)
        {
            ASSERT_EQ(stream.stop(player.Handle()), QV_OK);
        }
    }
    ASSERT_EQ(stream.start(host, player, 1), QV_OK);
    ASSERT_TRUE(player.WaitForMorePictures());
    // The threads are still calling at this point, so the player is destroyed under them and their
    // next calls use a handle that is gone.
    EXPECT_EQ(player.Destroy(), QV_OK);
}

} // namespace
} // namespace Test
