#include "Robustness/RandomCalls.h"

#include <cstring>

/// A row of the tables below. Its name is its own text.
#define CALL(...)                                                                                                \
    RandomCall                                                                                                   \
    {                                                                                                            \
#__VA_ARGS__, [](const Target& target) {                                                                       \
            [[maybe_unused]] const int handle = target.player.Handle();                                                \
            [[maybe_unused]] CDice& dice = target.dice;                                                                \
            __VA_ARGS__;                                                                                               \
        } \
    }

namespace Test
{
namespace
{

constexpr int kPathSize = 512;
constexpr unsigned kPictureSize = 256 << 10;
constexpr const char* kGraph = R"(<graph><text x="0.1" y="0.1">Gate</text><line x1="0" y1="0" x2="1" y2="1"/></graph>)";

/// Room for an answer that nobody reads, until the end of the statement.
template <typename Value, size_t Count = 1>
struct Out
{
    Value value[Count]{};

    operator Value*() && { return value; }
};
using PathOut = Out<char, kPathSize>;

/// A request as an argument, until the end of the statement.
template <typename Request>
Request* In(Request&& request)
{
    return &request;
}

// Arguments

int AnySecond(CDice& dice)
{
    return dice.Between(-1, kSeconds + 1);
}

int AnySpeed(CDice& dice)
{
    return dice.Between(QV_SPEED_MIN - 1, QV_SPEED_MAX + 1);
}

/// Few groups, so that they have several members.
int AnyGroup(CDice& dice)
{
    return dice.OneIn(4) ? 1 : 0;
}

unsigned AnyPort(CDice& dice)
{
    return static_cast<unsigned>(dice.Between(0, 2));
}

Wish AnyWish(CDice& dice)
{
    return {.camera = dice.OneIn(20) ? kUnknownCamera : kCamera,
            .beginSecond = dice.Between(0, 2),
            .endSecond = dice.Between(3, kSeconds),
            .backward = dice.OneIn(5),
            .clearBuffer = !dice.OneIn(4)};
}

SeekTimeParam AnySeek(CDice& dice)
{
    SeekTimeParam request{};
    SetText(request.pBeginTime, TimeText(AnySecond(dice), kSiteTime));
    return request;
}

template <typename Request>
Request AnyTurn(CDice& dice)
{
    Request request{.iMode = dice.From({QV_PLAY_MODE_FORWARD, QV_PLAY_MODE_FORWARD_KEY_FRAMES, QV_PLAY_MODE_BACKWARD,
                                        QV_PLAY_MODE_BACKWARD_KEY_FRAMES, QV_PLAY_MODE_BACKWARD_IN_PLACE}),
                    .iSpeed = dice.Between(-1, 5)};
    SetText(request.pSeekTime, TimeText(AnySecond(dice), kSiteTime));
    return request;
}

ReTakeStreamParam AnyRange(CDice& dice)
{
    const Wish wish = AnyWish(dice);
    ReTakeStreamParam request{};
    SetText(request.pBeginTime, TimeText(wish.beginSecond, kSiteTime));
    SetText(request.pEndTime, TimeText(wish.endSecond, kSiteTime));
    return request;
}

GetPictureParamV20 AnyDrag(const Target& target)
{
    GetPictureParamV20 request = PictureRequest(target.site, QV_FETCH_AND_SHOW, AnySecond(target.dice));
    request.dwIntervalTime =
        target.dice.From<uint32_t>({QV_DRAG_BY_PICTURES, QV_DRAG_BY_STREAM, QV_DRAG_AS_THE_SOURCE_CAN});
    request.iDrag = !target.dice.OneIn(3);
    SetText(request.szSecretKey, std::string{0, static_cast<char>(target.dice.Flag())});
    return request;
}

QVClipsParam AnyClip(const Target& target)
{
    return ClipRequest(target.folder, target.dice.From({2'000, 20'000, 2'000'000}), target.dice.Flag());
}

std::string AnySetting(CDice& dice)
{
    const auto general = [](const std::string& members) { return R"({"generalconfig": {)" + members + "}}"; };
    const std::string settings[] = {
        general(R"("WaterConfig": {"userWaterContent": ["Hall"], "waterOffset": [{"OffsetX": 100, "OffsetY": 100}],
                   "waterFontWidth": 60, "waterFontHeight": 60})"),
        general(R"("WaterConfig": {"userWaterContent": []})"),
        general(R"("SetConvertToMP4Format": )" + std::to_string(dice.Flag())),
        general(R"("SetTimeCorrection": )" + std::to_string(dice.Flag())),
        general(R"("SmoothSwithchMode": )" + std::to_string(dice.Between(0, 2))),
        general(R"("EnableKwomoMsgCallback": 1, "GlobalRtspTimeout": 2)"),
        general(std::string(R"("SetRecordEncryptKey": ")") + (dice.OneIn(3) ? kSecretKey : "") + '"'),
        R"({"instance_config": {"instancetype": 0, "fixMemory": 5120}})",
        R"({"instance_config": {"instancetype": 1, "fixtime": 6}})",
    };
    return dice.From(settings);
}

// Calls of more than a line

void FetchThumbnail(const Target& target)
{
    std::vector<char> picture(kPictureSize);
    QV_GetPictureDataV20(target.player.Handle(), In(PictureRequest(target.site, QV_FETCH_ONLY, AnySecond(target.dice))),
                         picture.data(), kPictureSize, Out<unsigned>());
}

void FetchPictureByOlderCall(const Target& target)
{
    std::vector<char> picture(kPictureSize);
    GetPictureParam request{.iDatatype = target.dice.Flag()};
    SetText(request.pSeekTime, TimeText(AnySecond(target.dice), kSiteTime));
    QV_GetPictureData(target.player.Handle(), &request, picture.data(), kPictureSize, Out<unsigned>());
}

/// The last clip, in whatever state it is, or else a camera's own file.
void PlayFile(const Target& target)
{
    char clip[kPathSize] = {};
    QV_GetLastClipVideoFilePath(target.player.Handle(), clip, kPathSize - 1);
    const std::string path = clip[0] != '\0' ? clip : target.site.Media().PathOf("download");
    QV_StartPlayFile(target.player.Handle(), target.dice.Flag() ? target.player.Window().Id() : target.otherWindow,
                     path.c_str(), static_cast<int>(path.size()), target.dice.Flag() ? kSecretKey : nullptr,
                     target.dice.Flag());
}

void SaveReplay(const Target& target)
{
    QVDownLoadFileParam request{.llTagNumber = -1};
    SetText(request.szSystemCfgPath, target.folder);
    QV_DownLoadFile(target.player.Handle(), &request, PathOut(), kPathSize);
}

void TakeSnapshots(const Target& target)
{
    QVSnapshotParam request{.enumSnapMode = target.dice.Between(QV_SNAP_ONE, QV_SNAP_SUCCESSIVE),
                            .iSnapTimes = 3,
                            .iSnap = QV_SNAP_INTERVAL_MIN,
                            .enumSnapsSaveType = target.dice.Between(QV_SNAP_JPEG, QV_SNAP_BMP)};
    SetText(request.szSystemCfgPath, target.folder);
    QV_Snapshot(target.player.Handle(), &request, PathOut(), kPathSize);
}

void TakeFishEyeSnapshot(const Target& target)
{
    const std::string json =
        R"({"FishEyeAbility": true, "FishEyeSubPort": 1, "systemCfgPath": ")" + target.folder + "\"}";
    QV_Snapshot_V20(target.player.Handle(), json.c_str(), PathOut(), kPathSize);
}

void SetFishEyeViewAgain(const Target& target)
{
    FishEyeFecParam view{};
    QV_FishEyeGetParam(target.player.Handle(), AnyPort(target.dice), &view);
    QV_FishEyeSetParamOnly(target.player.Handle(), AnyPort(target.dice), &view);
}

// Callbacks that read what they are given, so that a sanitizer sees it

void Touch(const void* data, unsigned size)
{
    if (data != nullptr && size > 0)
    {
        [[maybe_unused]] const volatile char last = static_cast<const char*>(data)[size - 1];
    }
}

void OnClipData(int, void*, int, const void* data, unsigned size)
{
    Touch(data, size);
}

int OnPictureData(int, void*, int type, unsigned char* data, unsigned size)
{
    Touch(data, type == QV_STREAM_DATA ? size : 0);
    return 0;
}

// The tables

constexpr RandomCall kStarts[] = {
    CALL(dice.From(SourcesOf(target.playType)).start(target.site, target.player, AnyWish(dice))),
};

constexpr RandomCall kStops[] = {
    CALL(Stop(target.player, target.playType)),
    CALL(QV_StopCloudBack(handle)),
    CALL(QV_StopStream(handle)),
    CALL(StartUnshown(
        target.site, target.player,
        dice.From({QV_MODE_DEVICE, QV_MODE_KLS, QV_MODE_RIVLET, QV_MODE_DAHUA, QV_MODE_HTTP, QV_MODE_DEVICE_URL}))),
    CALL(dice.From(SourcesOf(dice.From({QV_PLAY_LIVE, QV_PLAY_BACK}))).start(target.site, target.player, {})),
};

constexpr RandomCall kControls[] = {
    CALL(QV_Pause(handle, dice.OneIn(3))),
    CALL(QV_Normal(handle)),
    CALL(dice.Flag() ? QV_Slow(handle) : QV_Fast(handle)),
    CALL(QV_SetSpeed(handle, AnySpeed(dice))),
    CALL(QV_SetSpeed_V20(handle, AnySpeed(dice), dice.Between(-1, 1), 0)),
    CALL(QV_SetSpeed_V30(handle, AnySpeed(dice), dice.Between(-1, 1), -1, Out<int>())),
    CALL(QV_Frame(handle, dice.Flag())),
    CALL(QV_FrameEx(handle, dice.Flag(), dice.OneIn(3), dice.Between(0, 3))),
    CALL(QV_SeekByTime(handle, In(TimeRecord(AnySecond(dice), kSiteTime)), nullptr)),
    CALL(QV_SeekByTime_V20(handle, In(AnySeek(dice)))),
    CALL(QV_SeekByTime_V40(handle, In(AnySeek(dice)))),
    CALL(QV_ChangeMode(handle, In(AnyTurn<ChangeParam>(dice)))),
    CALL(QV_ChangeModeV20(handle, In(AnyTurn<ChangeParamV20>(dice)))),
    CALL(QV_SetExtractFrame(handle, dice.Flag(), TimeText(AnySecond(dice), kSiteTime).c_str(), 0)),
};

constexpr RandomCall kGroups[] = {
    CALL(QV_AddToSyncGroup(handle, AnyGroup(dice))),
    CALL(QV_AddToSyncGroupEx(handle, AnyGroup(dice), dice.Flag())),
    CALL(QV_QuitSyncGroup(handle)),
    CALL(QV_Sync_SeekByTime_V40(AnyGroup(dice), In(AnySeek(dice)))),
    CALL(QV_Sync_ChangeModeV20(AnyGroup(dice), In(AnyTurn<ChangeParamV20>(dice)))),
    CALL(QV_Sync_GetPictureDataV20(AnyGroup(dice), In(AnyDrag(target)), nullptr, 0, nullptr)),
    CALL(QV_Sync_FrameEx(AnyGroup(dice), dice.Flag(), dice.Flag(), dice.Between(0, 3))),
    CALL(QV_Sync_Pause(AnyGroup(dice), dice.OneIn(3))),
    CALL(QV_Sync_SetSpeed_V20(AnyGroup(dice), AnySpeed(dice), dice.Between(-1, 1), 0)),
    CALL(QV_SetSyncPlayConfig(AnyGroup(dice), QV_SYNC_CONFIG_DECODER, dice.Flag())),
};

constexpr RandomCall kPictures[] = {
    CALL(StartPictures(target.site, target.player, static_cast<PictureTransMode>(dice.Between(0, QV_PICTURE_DEVICE)))),
    CALL(QV_StopPicture(handle, dice.Flag())),
    CALL(QV_GetPictureDataV20(handle, In(AnyDrag(target)), nullptr, 0, nullptr)),
    CALL(FetchThumbnail(target)),
    CALL(FetchPictureByOlderCall(target)),
};

constexpr RandomCall kClipsAndFiles[] = {
    CALL(QV_StartClips(handle, In(AnyClip(target)))),
    CALL(QV_StartStorage(handle, In(AnyClip(target)))),
    CALL(dice.Flag() ? QV_StopClips(handle) : QV_StopStorage(handle)),
    CALL(QV_StartInstant(handle, dice.Flag())),
    CALL(QV_StopInstant(handle)),
    CALL(SaveReplay(target)),
    CALL(PlayFile(target)),
    CALL(QV_StopPlayFile(handle)),
    CALL(QV_SetInstantPlayedTime(handle, dice.Between(0, 7000))),
    CALL(TakeSnapshots(target)),
};

constexpr RandomCall kEffects[] = {
    CALL(QV_StartPlayHandle(handle, target.otherWindow)),
    CALL(QV_SetDisplayRegion(handle, dice.Fraction() / 2, dice.Fraction() / 2, dice.Fraction(), 1)),
    CALL(QV_SetDisplayRegionEx(handle, AnyPort(dice), 0, 0, dice.Fraction(), 1, target.otherWindow, dice.Flag())),
    CALL(QV_SetRotate(handle, AnyPort(dice), dice.Between(QV_ROTATE_NONE, QV_ROTATE_270))),
    CALL(QV_SetColorParam(handle, In(COLOR_PARAM{AnyPort(dice), 80, 50, 90, 40}))),
    CALL(dice.Flag() ? QV_EnterDigitalZoom(handle, target.otherWindow, dice.Flag()) : QV_LeaveDigtalZoom(handle)),
    CALL(dice.Flag() ? QV_RegisterDrawFun(handle, dice.Flag()) : QV_UnRegisterDrawFun(handle, dice.Flag())),
    CALL(QV_RefreshPlay(handle)),
    CALL(QV_DrawGraph(handle, AnyPort(dice), Out<int>(), kGraph, std::strlen(kGraph))),
    CALL(QV_ModGraph(handle, AnyPort(dice), AnyPort(dice), kGraph, std::strlen(kGraph), dice.Flag())),
    CALL(QV_SetRegion(handle, AnyPort(dice), "<graphs/>")),
    CALL(QV_SetVideoEnhance(handle, 1 << dice.Between(0, 6), dice.OneIn(3))),
    CALL(QV_SetEnhanceParamConfig(handle, In(VIE_MODULE_PARAM{QV_ENHANCE_ADJUST, dice.Between(-100, 100)}))),
    CALL(QV_SetPanoramaDisplayMode(handle, dice.OneIn(3), nullptr)),
    CALL(QV_SetPanoramaViewParam(handle, dice.Between(0, QV_VIEW_ZOOM), dice.Fraction() * 90, nullptr)),
    CALL(dice.OneIn(3) ? QV_FishEyeDisable(handle) : QV_FishEyeEnable(handle)),
    CALL(QV_FishEyeSetParam(handle, dice.Between(1, 3), dice.Between(1, 3), target.otherWindow, QV_FISHEYE_ON_CPU)),
    CALL(QV_FishEyeDelPort(handle, AnyPort(dice))),
    CALL(QV_FishEyeSetWnd(handle, AnyPort(dice), target.otherWindow)),
    CALL(QV_FishEyeSetViewParam(handle, AnyPort(dice), dice.Between(0, QV_VIEW_ZOOM), dice.Fraction() * 90)),
    CALL(QV_FishEyeSetCorrectEffect(handle, AnyPort(dice), dice.Flag(), 170)),
    CALL(QV_FishEyeSetDisplayRegion(handle, AnyPort(dice), 0, 0, In(QVRect{0, 0, 80, 60}), target.otherWindow, 1)),
    CALL(QV_FishEyeSetCurrentPTZPort(handle, AnyPort(dice))),
    CALL(QV_FishEyeSetPTZOutLineShowMode(handle, dice.Between(0, QV_FISHEYE_OUTLINE_ALL))),
    CALL(QV_FishEyeScan(handle, AnyPort(dice), 10, In(dice.Fraction()), In(dice.Fraction()), dice.Between(1, 3))),
    CALL(SetFishEyeViewAgain(target)),
    CALL(TakeFishEyeSnapshot(target)),
    CALL(QV_OpenSound(handle, dice.Flag())),
    CALL(QV_CloseSound(handle)),
    CALL(QV_SetVolume(handle, dice.Between(QV_VOLUME_SILENT, QV_VOLUME_FULL))),
    CALL(QV_OpenPOS(handle), QV_ClosePOS(handle), QV_OpenRenderPrivateData(handle, 1),
         QV_CloseRenderPrivateData(handle, 1)),
    CALL(QV_RenderPrivateData(handle, 1, dice.Flag()), QV_ControlPrivateSubData(handle, 1, 1, dice.Flag())),
};

constexpr RandomCall kSettings[] = {
    CALL(target.player.Configure(AnySetting(dice))),
    CALL(target.player.Configure(AnySetting(dice))),
    CALL(QV_SetTokenParams(handle, kToken, dice.Flag() ? std::strlen(kToken) : 0)),
    CALL(QV_SetInsertAVKEYBase64Ex(handle, kSecretKey, "1", "2")),
    CALL(QV_SetInitVerifySignatureParams(handle, In(VerifySignatureParam{}))),
    CALL(QV_SetNetWorkPerfor(handle, 0), QV_SetNetWorkPerfor_V20(handle, dice.Between(-1, 6))),
    CALL(QV_SetDelayPlayTime(handle, dice.Between(0, 200))),
    CALL(QV_SetConfigFontPath(handle, ""), QV_SetDeviceSource(handle, 0), QV_SetRenderDrawMode(handle, 0, 0)),
    CALL(QV_SetReTakeStreamParam(handle, In(AnyRange(dice)), nullptr, 0)),
    CALL(QV_SetErrTimeChange(handle, dice.Between(0, 2))),
    CALL(QV_ReversePlay(handle, dice.OneIn(3))),
    CALL(dice.OneIn(3) ? QV_StartUnDecode(handle) : QV_StopUnDecode(handle)),
    CALL(dice.OneIn(4) ? QV_SetDecodeFrameType(handle) : QV_SetDecodeFrameType_V20(handle, QV_DECODE_ALL_FRAMES)),
    CALL(QV_ThrowBFrame(handle, dice.Between(0, 2))),
    CALL(QV_SetDisplayLostFrames(handle, 0, 10, dice.OneIn(3))),
    CALL(QV_SetDecoderBuffer(handle, dice.From({51'200, 2'000'000}))),
    CALL(QV_SetGlobalRtspTimeout(handle, dice.Between(1, 5))),
    CALL(QV_SetSupplementaryTimeZone(handle, 60)),
    CALL(QV_ForceIFrame(handle)),
    CALL(QV_SetInstantEnable(handle, target.playType, !dice.OneIn(3))),
    CALL(QV_SetInstantBufferSize(handle, QV_INSTANT_MIN_KILOBYTES)),
    CALL(QV_SetStreamLimitSpeed(handle, dice.Between(-1, 2), 0)),
    CALL(QV_SetStreamBufferSize(handle, 1000), QV_SetStreamBufferPath(handle, "", 0)),
    CALL(QV_SetDataCallBack(handle, dice.Flag(), OnClipData, nullptr)),
    CALL(QV_SetPictureDataCallBack(handle, dice.Flag() ? OnPictureData : nullptr, nullptr)),
    CALL(QV_RegisterAudioDataVolumeCallBack(
        handle, [](int, OUT_PUT_DB_INFO*, void*) {}, nullptr, 0, nullptr)),
    CALL(QV_SetLQMDataCallBack(
        handle, [](int, int, const char*, int, void*) {}, nullptr)),
    CALL(target.player.WatchPictures()),
};

constexpr RandomCall kQueries[] = {
    CALL(QV_IsPause(handle), QV_IsFrame(handle), QV_IsReversePlay(handle), QV_GetPlaySpeed(handle, Out<int>())),
    CALL(QV_IsDecode(handle), QV_IsDecoder(handle), QV_GetRemainBuffer(handle), QV_GetStreamHeadType(handle)),
    CALL(QV_GetOSDTime(handle), QV_GetOSDTimeEx(handle), QV_GetStreamTime(handle), QV_GetPlayedTimeEx(handle)),
    CALL(QV_GetStreamRate(handle), QV_GetLossRate(handle, Out<double>(), 1)),
    CALL(QV_GetPictureSize(handle, Out<unsigned>(), Out<unsigned>()), QV_GetFrameRate(handle, Out<unsigned>())),
    CALL(QV_GetVideoFormat(handle, Out<unsigned>()), QV_GetSystemFormat(handle, Out<unsigned>())),
    CALL(QV_GetSvacStreamInfo(handle, Out<SVAC_STREAM_INFO>()), QV_GetLQMData(handle, nullptr, 0, nullptr)),
    CALL(QV_IsClips(handle), QV_IsStorage(handle), QV_GetLastStorageVideoFilePath(handle, PathOut(), kPathSize)),
    CALL(QV_GetInstantBegTime(handle), QV_GetInstantEndTime(handle), QV_GetInstantPlayedTime(handle)),
    CALL(QV_IsInSyncGroup(handle), QV_GetSupplementaryTimeZone(handle, Out<int>())),
    CALL(QV_IsOpenSound(handle), QV_GetVolume(handle), QV_GetGraphNum(handle, AnyPort(dice))),
    CALL(QV_GetPanoramaViewParam(handle, QV_VIEW_YAW, Out<float>(), nullptr)),
    CALL(QV_FishEyeGetViewParam(handle, AnyPort(dice), QV_VIEW_YAW, Out<float>())),
    CALL(QV_FishEyeGetSpecialViewParam(handle, AnyPort(dice), dice.Flag(), QV_VIEW_YAW, Out<float>())),
    CALL(QV_FishEyeGetCurrentPTZPort(handle, Out<FISHEYEPTZPoint>(), Out<unsigned>())),
    CALL(QV_FishEyePTZ2WindowEx(handle, AnyPort(dice), AnyPort(dice), {}, {}, {0.5, 0.5}, Out<float>(), Out<float>())),
};

struct Family
{
    int percent;
    std::span<const RandomCall> calls;
};

constexpr Family kFamilies[] = {{4, kStarts},         {1, kStops},    {30, kControls}, {9, kGroups},  {10, kPictures},
                                {13, kClipsAndFiles}, {12, kEffects}, {10, kSettings}, {11, kQueries}};

} // namespace

const RandomCall& PickCall(CDice& dice)
{
    const Family* family = kFamilies;
    for (int rest = dice.Between(1, 100); rest > family->percent; ++family)
    {
        rest -= family->percent;
    }
    return dice.From(family->calls);
}

} // namespace Test
