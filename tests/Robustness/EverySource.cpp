#include "Robustness/EverySource.h"

#include <cstring>

namespace Test
{
namespace
{

/// The camera on a server that seeks and turns within its session.
std::string OptimisedUrlOf(int camera)
{
    std::string url = UrlOf("rtsp", camera);
    return url.insert(url.rfind('/'), "/sms");
}

/// What a request of that mode has in its pUrl.
std::string UrlFor(CSite& site, int streamMode, int camera)
{
    switch (streamMode)
    {
    case QV_MODE_DEVICE:
    case QV_MODE_ZERO_CHANNEL:
        return "";
    case QV_MODE_HTTP:
        return site.DownloadUrl();
    case QV_MODE_DAHUA:
        return site.DahuaLogin();
    case QV_MODE_KLS_SESSION:
    case QV_MODE_KLS_SESSION_MARKED:
        return OptimisedUrlOf(camera);
    default:
        return UrlOf("rtsp", camera);
    }
}

template <typename Request>
void SetAccess(Request& request, const std::string& url)
{
    SetUrl(request, url.c_str());
    SetText(request.szDeviceUserName, kUser);
    SetText(request.szExtraText, kPassword);
    SetText(request.szSecretKey, kSecretKey);
}

/// A KLS server is asked for backward play from the later time to the earlier one.
template <typename Request>
void SetRange(Request& request, const Wish& wish, bool atKlsServer)
{
    const bool laterFirst = wish.backward && atKlsServer;
    SetText(request.pBeginTime, TimeText(laterFirst ? wish.endSecond : wish.beginSecond, kSiteTime));
    SetText(request.pEndTime, TimeText(laterFirst ? wish.beginSecond : wish.endSecond, kSiteTime));
    request.bReverse = wish.backward;
}

template <int StreamMode>
int StartLive(CSite& site, CPlayer& player, const Wish& wish)
{
    const std::string url = UrlFor(site, StreamMode, wish.camera);
    QVRealStreamParam request = site.LiveRequest(wish.camera, StreamMode);
    SetAccess(request, url);
    return player.StartLive(request);
}

int StartGatewayLive(CSite&, CPlayer& player, const Wish& wish)
{
    const std::string url = UrlOf("rtsp", wish.camera);
    QVPxgRealStreamParam request{.hHandle = player.Window().Id()};
    SetAccess(request, url);
    return QV_StartRealPlayPXG(player.Handle(), &request);
}

int StartDeviceMulticast(CSite& site, CPlayer& player, const Wish& wish)
{
    const std::string json = R"({"ZvxSDKmulticast": {"userID": )" + std::to_string(site.LoginId()) +
                             R"(, "noChannel": )" + std::to_string(wish.camera) + "}}";
    return QV_StartRealPlayMuticast(player.Handle(), player.Window().Id(), QV_MULTICAST_BY_DEVICE, json.c_str());
}

template <int StreamMode>
int StartRecorded(CSite& site, CPlayer& player, const Wish& wish)
{
    const std::string url = UrlFor(site, StreamMode, wish.camera);
    QVBackStreamParam request = RecordingRequest(site, wish.camera, 0, 0);
    request.eStreamMode = StreamMode;
    request.IsClearDecoderBuffer = wish.clearBuffer;
    SetAccess(request, url);
    SetRange(request, wish, StreamMode == QV_MODE_KLS || StreamMode >= QV_MODE_KLS_MARKED);
    return StartRecording(player, request);
}

int StartByOlderCall(CSite&, CPlayer& player, const Wish& wish)
{
    const std::string url = UrlOf("rtsp", wish.camera);
    QVPlayBackParam request{.hHandle = player.Window().Id(),
                            .eStreamMode = QV_MODE_KLS,
                            .IsClearDecoderBuffer = wish.clearBuffer,
                            .IsCheckDecoderFinish = 1};
    SetAccess(request, url);
    SetRange(request, wish, true);
    return QV_StartPlayBack(player.Handle(), &request);
}

} // namespace

const Source kDeviceLive{"Device", kVantorSdk, StartLive<QV_MODE_DEVICE>};
const Source kDevice{"Device", kVantorSdk, StartRecorded<QV_MODE_DEVICE>};

std::span<const Source> SourcesOf(QVPlayType playType)
{
    static const Source kLive[] = {
        kDeviceLive,
        {"ZeroChannel", kVantorSdk, StartLive<QV_MODE_ZERO_CHANNEL>},
        {"DeviceMulticast", kVantorSdk, StartDeviceMulticast},
        {"Kls", kKlsSdk, StartLive<QV_MODE_KLS>},
        {"KlsUnchanged", kKlsSdk, StartLive<QV_MODE_KLS_UNCHANGED>},
        {"Gateway", kKlsSdk, StartGatewayLive},
        {"Rivlet", kRivletSdk, StartLive<QV_MODE_RIVLET>},
        kKwomoLive,
        kKwomoLiveBehindDevice,
        kMulticast,
        kMqcLive,
        kDahuaLive,
        kDahuaLiveByJson,
    };
    static const Source kRecorded[] = {
        kDevice,
        {"DeviceUrl", kVantorSdk, StartRecorded<QV_MODE_DEVICE_URL>},
        {"Http", nullptr, StartRecorded<QV_MODE_HTTP>},
        {"Kls", kKlsSdk, StartRecorded<QV_MODE_KLS>},
        {"KlsMarked", kKlsSdk, StartRecorded<QV_MODE_KLS_MARKED>},
        {"KlsSession", kKlsSdk, StartRecorded<QV_MODE_KLS_SESSION>},
        {"KlsSessionMarked", kKlsSdk, StartRecorded<QV_MODE_KLS_SESSION_MARKED>},
        {"KlsByOlderCall", kKlsSdk, StartByOlderCall},
        {"Rivlet", kRivletSdk, StartRecorded<QV_MODE_RIVLET>},
        kGateway,
        kCloud,
        kCloudThroughKls,
        kKwomo,
        kKwomoBehindDevice,
        kKwomoWithoutSearch,
        kMqc,
        kDahua,
        kDahuaByJson,
    };
    return playType == QV_PLAY_LIVE ? std::span<const Source>(kLive) : kRecorded;
}

int StartUnshown(CSite& site, const CPlayer& player, int streamMode)
{
    const std::string url = UrlFor(site, streamMode, kCamera);
    QVStreamParam request{.eStreamMode = streamMode, .LoginID = site.LoginId(), .noChannel = kCamera};
    SetAccess(request, url);
    SetRange(request, {}, false);
    return QV_StartStream(player.Handle(), &request);
}

int Stop(const CPlayer& player, QVPlayType playType)
{
    return playType == QV_PLAY_LIVE ? QV_StopRealPlay(player.Handle()) : QV_StopPlayBack(player.Handle());
}

int StartPictures(CSite& site, const CPlayer& player, PictureTransMode source)
{
    const std::string camera = source == QV_PICTURE_CLOUD ? std::to_string(kCamera) : UrlOf("rtsp", kCamera);
    StartPictureParam request{.cCameraID = camera.c_str(),
                              .iLen = static_cast<int>(camera.size()),
                              .iTransMode = source,
                              .iTokenLen = static_cast<int>(std::strlen(kToken)),
                              .cTokenEx = kToken};
    SetText(request.szToken, kToken);
    SetText(request.begin_time, TimeText(0, kSiteTime));
    SetText(request.end_time, TimeText(kSeconds, kSiteTime));
    return QV_StartPicture(player.Handle(), static_cast<uint64_t>(site.CloudLogin()), &request);
}

GetPictureParamV20 PictureRequest(const CSite& site, int dataType, int second)
{
    static const std::string kUrl = UrlOf("rtsp", kCamera);
    GetPictureParamV20 request{.iDatatype = dataType,
                               .iLoginID = site.LoginId(),
                               .dwChannel = kCamera,
                               .dwIntervalTime = QV_DRAG_AS_THE_SOURCE_CAN};
    SetAccess(request, kUrl);
    SetText(request.pSeekTime, TimeText(second, kSiteTime));
    SetText(request.begin_time, TimeText(second, kSiteTime));
    SetText(request.end_time, TimeText(second + 1, kSiteTime));
    return request;
}

QVClipsParam ClipRequest(const std::string& folder, int64_t maxSize, int saveMode)
{
    QVClipsParam request{.llTagNumber = -1, .iMaxSize = maxSize, .iSaveMode = saveMode};
    SetText(request.szSystemCfgPath, folder);
    return request;
}

} // namespace Test
