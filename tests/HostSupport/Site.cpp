#include "HostSupport/Site.h"

#include "HostSupport/StreamFile.h"
#include "Support/Wait.h"
#include "quorvid/sdk/dahua.h"

#include <cstdlib>

namespace Test
{
namespace
{

/// The fullest log, to search it for secrets, unless the caller asks for another. It is set before the test starts
/// again in its own folder.
const int kLogLevelSet = setenv("QV_LOG_LEVEL", "2", 0);

constexpr int kSearchInCloud = 3;
constexpr int kNoSearch = 4;

std::string Quoted(const std::string& text)
{
    return '"' + text + '"';
}

/// A Dahua stream has a decoder of its own, which is chosen by the head.
void WatchDahuaPictures(CPlayer& player)
{
    player.OnBlock([&player](const Block& block) {
        if (block.type == QV_STREAM_DATA)
        {
            player.WatchPictures();
        }
    });
}

int StartKwomoLive(CSite& site, CPlayer& player, const Wish& wish, const char* serial)
{
    site.StartKwomo(player);
    QVKwomoRealStreamParam request{.hHandle = player.Window().Id(), .iChannelNo = wish.camera};
    SetText(request.szDevSerial, serial);
    SetText(request.szSafeKey, kSafeKey);
    return QV_StartRealPlayKwomo(player.Handle(), &request);
}

int StartMulticast(CSite&, CPlayer& player, const Wish& wish)
{
    const std::string json = R"({"sUrl":)" + Quoted(UrlOf("rtsp", wish.camera)) + "}";
    return QV_StartRealPlayMuticast(player.Handle(), player.Window().Id(), 0, json.c_str());
}

int StartMqcLive(CSite&, CPlayer& player, const Wish& wish)
{
    const std::string json = R"({"sUrl":)" + Quoted(UrlOf("rtmp", wish.camera)) + "}";
    return QV_StartRealPlayMQC(player.Handle(), player.Window().Id(), json.c_str(), static_cast<int>(json.size()));
}

int StartDahuaLive(CSite& site, CPlayer& player, const Wish& wish)
{
    WatchDahuaPictures(player);
    QVRealStreamParam request = site.LiveRequest(wish.camera, QV_MODE_DAHUA);
    SetUrl(request, site.DahuaLogin().c_str());
    return player.StartLive(request);
}

int StartDahuaByJson(CSite& site, CPlayer& player, const Wish& wish)
{
    WatchDahuaPictures(player);
    const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    return StartGeneral(
        player, R"("LoginID":)" + Quoted(site.DahuaLogin()) + R"(,"hHandle":)" +
                    Quoted(std::to_string(player.Window().Id())) + R"(,"noChannel":)" + std::to_string(wish.camera) +
                    R"(,"pBeginTime":)" + Quoted(TimeText(wish.beginSecond, kSiteTime)) + R"(,"pEndTime":)" +
                    Quoted(TimeText(wish.endSecond, kSiteTime)) + R"(,"bReverse":)" + flag(wish.backward) +
                    R"(,"IsClearDecoderBuffer":)" + flag(wish.clearBuffer) + R"(,"SecretKey":)" + Quoted(kSecretKey));
}

int StartDahua(CSite& site, CPlayer& player, const Wish& wish)
{
    WatchDahuaPictures(player);
    QVBackStreamParam request{.hHandle = player.Window().Id(),
                              .LoginID = -1,
                              .noChannel = static_cast<uint32_t>(wish.camera),
                              .eStreamMode = QV_MODE_DAHUA,
                              .bReverse = wish.backward,
                              .IsClearDecoderBuffer = wish.clearBuffer,
                              .IsCheckDecoderFinish = 1};
    SetUrl(request, site.DahuaLogin().c_str());
    SetText(request.pBeginTime, TimeText(wish.beginSecond, kSiteTime));
    SetText(request.pEndTime, TimeText(wish.endSecond, kSiteTime));
    return QV_StartPlayBackEx(player.Handle(), &request);
}

int StartCloud(CSite& site, CPlayer& player, const Wish& wish)
{
    const std::string key = std::to_string(wish.camera);
    const QVBackCloudParam request = CloudRequest(site, player, key, wish);
    return QV_StartCloudPlayBack(player.Handle(), &request);
}

int StartCloudThroughKls(CSite& site, CPlayer& player, const Wish& wish)
{
    const std::string url = "rtsp://local/" + std::to_string(wish.camera);
    QVBackCloudParam request = CloudRequest(site, player, url, wish);
    request.eStreamMode = QV_MODE_KLS;
    SetText(request.szDeviceUserName, kUser);
    SetText(request.szExtraText, kPassword);
    if (wish.backward)
    {
        std::swap(request.pBeginTime, request.pEndTime);
    }
    return QV_StartCloudPlayBack(player.Handle(), &request);
}

/// Search type 0 is the older call, which has none.
int StartKwomo(CSite& site, CPlayer& player, const Wish& wish, const char* serial, int searchType)
{
    site.StartKwomo(player);
    KwomoPlayBackParam request{.hHandle = player.Window().Id(),
                               .iChannelNo = wish.camera,
                               .iKwomoPlaybackSearchType = searchType,
                               .IsClearDecoderBuffer = wish.clearBuffer,
                               .bReverse = wish.backward,
                               .stRecordInfo = {.iSpaceId = 5}};
    SetText(request.szDevSerial, serial);
    SetText(request.szSafeKey, searchType == 0 ? "" : kSafeKey);
    SetText(request.szBeginTime, TimeText(wish.beginSecond, kSiteTime));
    SetText(request.szEndTime, TimeText(wish.endSecond, kSiteTime));
    SetText(request.stRecordInfo.szKeyChecksum, kSecretKey);
    return searchType == 0 ? QV_StartPlayBackKwomo(player.Handle(), &request)
                           : QV_StartPlayBackKwomoEx(player.Handle(), &request, 0, 0);
}

int StartMqc(CSite&, CPlayer& player, const Wish& wish)
{
    const std::string url = UrlOf("rtmp", wish.camera) + "?begin=" + TimeText(wish.beginSecond, kSiteTime) +
                            "&end=" + TimeText(wish.endSecond, kSiteTime);
    const std::string json = R"({"iProtocol":1,"sUrl":)" + Quoted(url) + "}";
    return QV_StartPlayBackMQC(player.Handle(), player.Window().Id(), json.c_str(), static_cast<int>(json.size()));
}

int StartGateway(CSite&, CPlayer& player, const Wish& wish)
{
    const std::string url = UrlOf("rtsp", wish.camera);
    QVPxgBackStreamParam request{.hHandle = player.Window().Id(),
                                 .IsClearDecoderBuffer = wish.clearBuffer,
                                 .IsCheckDecoderFinish = 1,
                                 .stBeginTime = TimeRecord(wish.beginSecond, kSiteTime),
                                 .stEndTime = TimeRecord(wish.endSecond, kSiteTime)};
    SetUrl(request, url.c_str());
    return QV_StartPlayBackPXG(player.Handle(), &request);
}

} // namespace

const Source kKwomoLive{"Kwomo", kKwomoSdk, [](CSite& site, CPlayer& player, const Wish& wish) {
                            return StartKwomoLive(site, player, wish, "local");
                        }};
const Source kKwomoLiveBehindDevice{"KwomoBehindDevice", kKwomoSdk, [](CSite& site, CPlayer& player, const Wish& wish) {
                                        return StartKwomoLive(site, player, wish, "local-3-4");
                                    }};
const Source kMulticast{"Multicast", kMulticastSdk, StartMulticast};
const Source kMqcLive{"Mqc", kMqcSdk, StartMqcLive};
const Source kDahuaLive{"Dahua", kDahuaSdk, StartDahuaLive};
const Source kDahuaLiveByJson{"DahuaByJson", kDahuaSdk, StartDahuaByJson};

const Source kCloud{"Cloud", kCloudSdk, StartCloud};
const Source kKwomo{"Kwomo", kKwomoSdk, [](CSite& site, CPlayer& player, const Wish& wish) {
                        return StartKwomo(site, player, wish, "local", 0);
                    }};
const Source kKwomoBehindDevice{"KwomoBehindDevice", kKwomoSdk, [](CSite& site, CPlayer& player, const Wish& wish) {
                                    return StartKwomo(site, player, wish, "local-12", kSearchInCloud);
                                }};
const Source kKwomoWithoutSearch{"KwomoWithoutSearch", kKwomoSdk, [](CSite& site, CPlayer& player, const Wish& wish) {
                                     return StartKwomo(site, player, wish, "local", kNoSearch);
                                 }};
const Source kDahua{"Dahua", kDahuaSdk, StartDahua};
const Source kDahuaByJson{"DahuaByJson", kDahuaSdk, StartDahuaByJson};
const Source kMqc{"Mqc", kMqcSdk, StartMqc};
const Source kGateway{"Gateway", kKlsSdk, StartGateway};
const Source kCloudThroughKls{"CloudThroughKls", kKlsSdk, StartCloudThroughKls};

CSite::CSite(const IniSettings& settings, const ClipRecipe& camera) : CHost(settings), m_camera(camera)
{
    AddCamera(kCamera, camera);
    Media().SetZone("+08:00");
    Media().AddAccount(kUser, kPassword);
}

CSite::~CSite()
{
    // Every test also shows that what it did gave no secret away.
    for (const char* secret : {kPassword, kToken, kSafeKey, kSecretKey})
    {
        ExpectNotInLog(secret);
    }
    QV_UnInitEnv_Kwomo();
}

int64_t CSite::CloudLogin()
{
    if (m_iCloudLogin < 0)
    {
        QVLoginParam request{.iPort = 8088, .szDeviceIP = "local"};
        SetText(request.szDeviceUserName, kUser);
        SetText(request.szPassword, kPassword);
        EXPECT_EQ(QV_LoginDevice(&request, &m_iCloudLogin), QV_OK);
    }
    return m_iCloudLogin;
}

const std::string& CSite::DahuaLogin()
{
    if (m_strDahuaLogin.empty())
    {
        CSdk& sdk = Sdk(kDahuaSdk);
        SDK_ENTRY(sdk, CLIENT_Init)(nullptr, 0);
        m_strDahuaLogin = std::to_string(SDK_ENTRY(sdk, CLIENT_LoginWithHighLevelSecurity)("local", kUser, kPassword));
    }
    return m_strDahuaLogin;
}

void CSite::StartKwomo(const CPlayer& player)
{
    const std::string token = std::string(kUser) + ':' + kPassword;
    EXPECT_EQ(QV_InitEnv_Kwomo("auth.example", "platform.example", token.c_str()), QV_OK);
    const int result = QV_SetTokenParamsKwomo(player.Handle(), token.c_str(), static_cast<unsigned>(token.size()));
    EXPECT_TRUE(result == QV_OK || result == QV_ERR_INVALID_HANDLE) << result;
}

const std::string& CSite::DownloadUrl()
{
    if (m_strDownloadUrl.empty())
    {
        const std::string file = Media().PathOf("download");
        WriteStreamFile(ClipPath(m_camera), file, kSiteTime.zoneMinutes);
        m_strDownloadUrl = m_server.emplace().Serve(
            "download", {.file = file, .login = HttpLogin::Basic, .user = kUser, .password = kPassword});
        m_strDownloadUrl.insert(std::string_view("http://").size(), std::string(kUser) + ':' + kPassword + '@');
    }
    return m_strDownloadUrl;
}

bool CSite::WaitForOpenSessions(const char* sdk, size_t count)
{
    return WaitUntil([&] { return Sdk(sdk)->OpenSessions() == count; });
}

void CSite::ExpectNotInLog(const std::string& secret) const
{
    const std::string log = Log();
    const size_t found = log.find(secret);
    EXPECT_EQ(found, std::string::npos) << log.substr(log.rfind('\n', found) + 1, 400);
}

std::string UrlOf(const std::string& scheme, int camera)
{
    return scheme + "://" + kUser + ':' + kPassword + "@local/" + std::to_string(camera);
}

QVBackCloudParam CloudRequest(CSite& site, CPlayer& player, const std::string& key, const Wish& wish)
{
    QVBackCloudParam request{.hHandle = player.Window().Id(),
                             .cInfoID = key.c_str(),
                             .iLen = static_cast<int>(key.size()),
                             .iLoginID = site.CloudLogin(),
                             .IsClearDecoderBuffer = wish.clearBuffer,
                             .IsCheckDecoderFinish = 1,
                             .iDStreamType = wish.backward ? QV_PLAY_MODE_BACKWARD : QV_PLAY_MODE_FORWARD,
                             .bReverse = wish.backward};
    SetText(request.pBeginTime, TimeText(wish.beginSecond, kSiteTime));
    SetText(request.pEndTime, TimeText(wish.endSecond, kSiteTime));
    SetText(request.szSecretKey, kSecretKey);
    return request;
}

int StartGeneral(const CPlayer& player, const std::string& members)
{
    const std::string json = R"({"DaHuaSDK":{)" + members + "}}";
    return QV_StartPlayGeneral(player.Handle(), json.c_str(), static_cast<int>(json.size()));
}

} // namespace Test
