#include "HostSupport/Player.h"

#include <gmock/gmock.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <optional>
#include <tuple>

namespace Test
{
namespace
{

using testing::HasSubstr;
using testing::Not;

constexpr int kUnknownHandle = 500;

/// Every call has good arguments, so only the handle can be wrong.
std::vector<std::pair<const char*, int>> CallAllWith(int handle)
{
    const QVRealStreamParam live{};
    const QVPxgRealStreamParam gateway{};
    const QVKwomoRealStreamParam kwomo{};
    double lossRate = 0;
#define CALL(call)  \
    {               \
#call, call \
    }
    return {CALL(QV_DestroyInstance(handle)),
            CALL(QV_StartRealPlay(handle, &live)),
            CALL(QV_StartRealPlayPXG(handle, &gateway)),
            CALL(QV_StartRealPlayKwomo(handle, &kwomo)),
            CALL(QV_StartRealPlayMQC(handle, 1, "{}", 2)),
            CALL(QV_StartRealPlayMuticast(handle, 1, 0, "{}")),
            CALL(QV_StopRealPlay(handle)),
            CALL(QV_StartPlayHandle(handle, 1)),
            CALL(QV_SetStreamDataCallBack(handle, nullptr, nullptr)),
            CALL(QV_SetPictureDataCallBack(handle, nullptr, nullptr)),
            CALL(QV_SetDecDataCallBack(handle, nullptr, nullptr)),
            CALL(QV_SetDisplayCallBackYUV(handle, nullptr, 0, nullptr)),
            CALL(QV_SetAdditionDataCallBack(handle, 0, nullptr, nullptr)),
            CALL(QV_RegisterAudioDataVolumeCallBack(handle, nullptr, nullptr, 0, nullptr)),
            CALL(QV_SetIVSDataCallBack(handle, "x", 1)),
            CALL(QV_SetGeneralConfig(handle, nullptr, 0)),
            CALL(QV_SetTokenParams(handle, nullptr, 0)),
            CALL(QV_SetDelayPlayTime(handle, 10000)),
            CALL(QV_SetDecodeGPU(handle, 1)),
            CALL(QV_SetDecodeThreadNum(handle, 1)),
            CALL(QV_SetConfigFontPath(handle, "x")),
            CALL(QV_GetLossRate(handle, &lossRate, 0))};
#undef CALL
}

TEST(Arguments, AFailedLookupIsEveryCallsAnswer)
{
    CHost host(CHost::NotStarted{});
    for (const auto& [call, result] : CallAllWith(1))
    {
        EXPECT_EQ(result, QV_ERR_NOT_INITIALISED) << call;
    }
    EXPECT_EQ(QV_CreateInstance(QV_PLAY_LIVE), -1);
    EXPECT_EQ(QV_SetDeviceSource(1, 0), -1);
    EXPECT_EQ(QV_SetInsertAVKEYBase64Ex(1, "", "", ""), QV_ERR_INVALID_HANDLE);
    EXPECT_EQ(QV_SetConfigFontPath(-1, nullptr), QV_ERR_INVALID_HANDLE);
    EXPECT_EQ(QV_SetDisplayEngine(1, 0), QV_ERR_UNSUPPORTED);

    host.Start();
    for (const int handle : {0, kUnknownHandle, 1000, 1001})
    {
        for (const auto& [call, result] : CallAllWith(handle))
        {
            EXPECT_EQ(result, QV_ERR_INVALID_HANDLE) << call << " with " << handle;
        }
        QV_SetMsgInfoCallBack(handle, nullptr, nullptr);
    }
}

TEST(Arguments, BadOnesAreRefusedBeforeTheLookup)
{
    const CHost host;
    const int handle = kUnknownHandle;
    const std::vector<int> results = {QV_StartRealPlay(handle, nullptr),
                                      QV_StartRealPlayPXG(handle, nullptr),
                                      QV_StartRealPlayKwomo(handle, nullptr),
                                      QV_StartRealPlayMQC(handle, 1, nullptr, 2),
                                      QV_StartRealPlayMQC(handle, 1, "{}", 0),
                                      QV_StartRealPlayMQC(-1, 1, "{}", 2),
                                      QV_StartRealPlayMuticast(handle, 1, 0, nullptr),
                                      QV_StartRealPlayMuticast(handle, 1, 3, "{}"),
                                      QV_SetIVSDataCallBack(handle, nullptr, 1),
                                      QV_SetConfigFontPath(handle, nullptr),
                                      QV_SetDelayPlayTime(handle, 10001),
                                      QV_SetDecodeThreadNum(handle, 0),
                                      QV_GetLossRate(handle, nullptr, 0),
                                      QV_SetInitVerifySignatureParams(handle, nullptr),
                                      QV_SetInsertAVKEYBase64Ex(handle, "key", nullptr, ""),
                                      QV_GetSvacStreamInfo(handle, nullptr)};
    EXPECT_THAT(results, testing::Each(QV_ERR_PARAMS));
}

TEST(Arguments, LiveCallsLeaveAPlaybackPlayerAlone)
{
    CHost host;
    CPlayer player(host, QV_PLAY_BACK);
    const std::string json = R"({"sUrl": "rtmp://local/1"})";
    EXPECT_EQ(player.StartLive(1), QV_ERR_PARAMS);
    EXPECT_EQ(QV_StartRealPlayMQC(player.Handle(), 1, json.c_str(), static_cast<int>(json.size())), QV_ERR_PARAMS);
    EXPECT_EQ(QV_StopRealPlay(player.Handle()), QV_ERR_UNSUPPORTED);
    EXPECT_THAT(player.Statuses(), testing::IsEmpty());
}

TEST(Arguments, ACertificateNeedsDataForItsSize)
{
    CHost host;
    const CPlayer player(host);
    for (const VerifySignatureParam& bad :
         {VerifySignatureParam{.CertificateData = "x", .CertificateSize = -1},
          VerifySignatureParam{.CertificateSize = 1}, VerifySignatureParam{.CrlData = "x", .CrlSize = -1},
          VerifySignatureParam{.CrlSize = 1}})
    {
        EXPECT_EQ(QV_SetInitVerifySignatureParams(player.Handle(), &bad), QV_ERR_PARAMS);
    }
}

/// A page followed by one that cannot be read, so that reading past a text placed at its end faults.
class CPageEnd
{
public:
    CPageEnd() : m_uPage(static_cast<size_t>(sysconf(_SC_PAGESIZE)))
    {
        void* pages = mmap(nullptr, 2 * m_uPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED || mprotect(static_cast<char*>(pages) + m_uPage, m_uPage, PROT_NONE) != 0)
        {
            throw std::runtime_error("No guard page");
        }
        m_pPages = static_cast<char*>(pages);
    }
    ~CPageEnd() { munmap(m_pPages, 2 * m_uPage); }
    CPageEnd(const CPageEnd&) = delete;
    CPageEnd& operator=(const CPageEnd&) = delete;

    /// Copies the bytes so that the last of them is the last that can be read.
    const char* Place(std::string_view bytes)
    {
        char* at = m_pPages + m_uPage - bytes.size();
        bytes.copy(at, bytes.size());
        return at;
    }

private:
    size_t m_uPage;
    char* m_pPages = nullptr;
};

TEST(Arguments, ATextGivenWithItsLengthIsReadNoFurtherThanTheByteAfterIt)
{
    CHost host;
    CPlayer live(host);
    CPlayer playback(host, QV_PLAY_BACK);
    const QVWindow window = playback.Window().Id();
    const auto ofAMinute = [](auto request) {
        SetText(request.pBeginTime, "20240101T000000Z");
        SetText(request.pEndTime, "20240101T000100Z");
        return request;
    };

    struct Case
    {
        const char* call;
        std::string text;
        std::function<int(const char* text, int length)> make;
        std::optional<int> tooLong = QV_ERR_PARAMS; ///< Nothing where the text is taken as far as its length.
    };
    const Case cases[] = {
        {"QV_StartRealPlay KLS", "rtsp://local/1",
         [&](const char* text, int length) {
             return live.StartLive({.eStreamMode = QV_MODE_KLS, .pUrl = text, .iUrlLen = length});
         }},
        {"QV_StartRealPlay HTTP", "http://local/1",
         [&](const char* text, int length) {
             return live.StartLive({.eStreamMode = QV_MODE_HTTP, .pUrl = text, .iUrlLen = length});
         }},
        {"QV_StartRealPlayPXG", "rtsp://local/1",
         [&](const char* text, int length) {
             const QVPxgRealStreamParam request{.hHandle = live.Window().Id(), .pUrl = text, .iUrlLen = length};
             return QV_StartRealPlayPXG(live.Handle(), &request);
         }},
        {"QV_StartPlayBack", "rtsp://local/1",
         [&](const char* text, int length) {
             const auto request = ofAMinute(
                 QVPlayBackParam{.hHandle = window, .pUrl = text, .iUrlLen = length, .eStreamMode = QV_MODE_KLS});
             return QV_StartPlayBack(playback.Handle(), &request);
         }},
        {"QV_StartPlayBackEx HTTP", "http://127.0.0.1:1/recording",
         [&](const char* text, int length) {
             const auto request = ofAMinute(
                 QVBackStreamParam{.hHandle = window, .pUrl = text, .iUrlLen = length, .eStreamMode = QV_MODE_HTTP});
             return QV_StartPlayBackEx(playback.Handle(), &request);
         }},
        {"QV_StartPlayBackPXG", "rtsp://local/1",
         [&](const char* text, int length) {
             const QVPxgBackStreamParam request{.hHandle = window, .pUrl = text, .iUrlLen = length};
             return QV_StartPlayBackPXG(playback.Handle(), &request);
         }},
        {"QV_StartCloudPlayBack", "rtsp://local/1",
         [&](const char* text, int length) {
             const auto request =
                 ofAMinute(QVBackCloudParam{.hHandle = window, .cInfoID = text, .iLen = length, .eStreamMode = 1});
             return QV_StartCloudPlayBack(playback.Handle(), &request);
         }},
        {"QV_StartStream", "http://127.0.0.1:1/recording",
         [&](const char* text, int length) {
             QVStreamParam request{.eStreamMode = QV_MODE_HTTP, .pUrl = text, .iUrlLen = length};
             return QV_StartStream(playback.Handle(), &request);
         },
         std::nullopt},
        {"QV_StartPlayBackMQC", R"({"sUrl": "rtmp://local/1"})",
         [&](const char* text, int length) { return QV_StartPlayBackMQC(playback.Handle(), window, text, length); },
         std::nullopt},
        {"QV_StartRealPlayMQC", R"({"sUrl": "rtmp://local/1"})",
         [&](const char* text, int length) { return QV_StartRealPlayMQC(live.Handle(), window, text, length); }},
        {"QV_SetGeneralConfig", R"({"generalconfig": {"SetConvertToMP4Format": 0}})",
         [&](const char* text, int length) { return QV_SetGeneralConfig(live.Handle(), text, length); }},
        {"QV_StartPlayGeneral", R"({"DaHuaSDK": {"LoginID": "1"}})",
         [&](const char* text, int length) { return QV_StartPlayGeneral(live.Handle(), text, length); }},
        {"QV_OptimizeCapability", "rtsp://a/1",
         [](const char* text, int length) {
             int type = 0;
             return QV_OptimizeCapability(text, length, &type);
         }},
        {"QV_DrawGraph", R"(<graph color="#0000FF"><rect left="0" top="0" right="1" bottom="1"/></graph>)",
         [&](const char* text, int length) {
             int id = 0;
             return QV_DrawGraph(live.Handle(), 0, &id, text, length);
         }},
        {"QV_ModGraph", R"(<graph color="#0000FF"><rect left="0" top="0" right="1" bottom="1"/></graph>)",
         [&](const char* text, int length) { return QV_ModGraph(live.Handle(), 0, 0, text, length, true); }},
    };
    CPageEnd page;
    for (const auto& [call, text, make, tooLong] : cases)
    {
        const int length = static_cast<int>(text.size());
        // The text runs on to the fault, and the length says less.
        const int result = make(page.Place(text), length - 1);
        if (tooLong)
        {
            EXPECT_EQ(result, *tooLong) << call;
        }
        // Its terminator is the last byte that can be read: it is taken as anywhere else.
        EXPECT_EQ(make(page.Place(text + '\0'), length), make(text.c_str(), length)) << call;
    }
}

// A seek's URL may be a buffer of the player's size without a terminator, and a length that says more: a player keeps
// no more of it, so neither alone nor in a group is more read.
TEST(Arguments, ASeeksUrlIsReadNoFurtherThanAPlayerKeepsItAloneOrInAGroup)
{
    constexpr int kUrlCapacity = 1024;
    CHost host;
    CPlayer playback(host, QV_PLAY_BACK);
    const std::string url = "rtsp://local/" + std::string(kUrlCapacity - std::strlen("rtsp://local/"), '1');
    CPageEnd page;
    SeekTimeParam seek{.pUrl = page.Place(url), .iUrlLen = 4 * kUrlCapacity};
    SetText(seek.pBeginTime, "20240101T000000Z");
    EXPECT_EQ(QV_SeekByTime_V40(playback.Handle(), &seek), QV_ERR_NOT_PLAYING);
    EXPECT_EQ(QV_Sync_SeekByTime_V40(0, &seek), QV_OK);
}

TEST(Arguments, SecretsStayOutOfTheLog)
{
    CHost host;
    CPlayer player(host);
    const VerifySignatureParam certificate{
        .CertificateData = "s3cret", .CertificateSize = 6, .CrlData = "s3cret", .CrlSize = 6};
    QV_SetInitVerifySignatureParams(player.Handle(), &certificate);
    QV_SetInsertAVKEYBase64Ex(player.Handle(), "s3cret", "s3cret", "gb");
    QV_SetTokenParams(player.Handle(), "s3cret", 6);
    QV_InitEnv_Kwomo(nullptr, nullptr, "s3cret");
    EXPECT_EQ(player.Configure(R"({"generalconfig": {"SetRecordEncryptKey": "s3cret"}, "TakeStreamSDK": {
        "Http": {"HttpAuthorization": {"Authorization": "s3cret", "Date": "s3cret"}},
        "KLSClient": {"PictureParam": {"username": "s3cret", "password": "s3cret"}}}})"),
              QV_OK);
    QVRealStreamParam request{.eStreamMode = QV_MODE_KLS};
    SetUrl(request, "rtsp://admin:s3cret@local/1");
    SetText(request.szDeviceUserName, "s3cret");
    SetText(request.szExtraText, "s3cret");
    SetText(request.szSecretKey, "s3cret");
    EXPECT_EQ(player.StartLive(request), QV_OK);
    EXPECT_EQ(QV_StopRealPlay(player.Handle()), QV_OK);

    EXPECT_THAT(host.Log(), HasSubstr("QV_StartRealPlay Called!"));
    EXPECT_THAT(host.Log(), Not(HasSubstr("s3cret")));
}

TEST(Queries, TheVersionIsWrittenWithItsTerminatorWhereItFits)
{
    const CHost host;
    constexpr char kFill = '#';
    int capability = 0;
    std::string version(16, kFill);
    ASSERT_EQ(QV_GetVersionInfo(version.data(), static_cast<int>(version.size()), &capability), QV_OK);
    const std::string text = version.c_str();
    EXPECT_THAT(text, testing::MatchesRegex(R"([0-9]+\.[0-9]+\.[0-9]+)"));
    EXPECT_EQ(capability, 7);

    const int fitting = static_cast<int>(text.size()) + 1;
    for (const auto& [length, result, written] :
         {std::tuple{fitting, QV_OK, text + '\0'}, {fitting - 1, QV_ERR_BUFFER_TOO_SMALL, std::string()}})
    {
        SCOPED_TRACE(length);
        version.assign(version.size(), kFill);
        capability = 0;
        EXPECT_EQ(QV_GetVersionInfo(version.data(), length, &capability), result);
        EXPECT_EQ(version, written + std::string(version.size() - written.size(), kFill));
        EXPECT_EQ(capability, 7);
    }
    EXPECT_EQ(QV_GetVersionInfo(nullptr, 8, &capability), QV_ERR_PARAMS);
}

TEST(Queries, AResultIsSplitForALiveHandleOnly)
{
    CHost host;
    const CPlayer player(host);
    const auto split = [](int handle, int result) {
        std::pair parts{-7, -7};
        QV_DecodeErrorCode(handle, result, &parts.first, nullptr);
        QV_DecodeErrorCode(handle, result, &parts.first, &parts.second);
        return parts;
    };
    EXPECT_EQ(split(player.Handle(), QV_ERR_PARAMS), std::pair(5, QV_ERR_PARAMS));
    EXPECT_EQ(split(player.Handle(), 0x00080005), std::pair(8, 5));
    EXPECT_EQ(split(player.Handle(), -1), std::pair(-1, 0xFFFF));
    EXPECT_EQ(split(kUnknownHandle, QV_ERR_PARAMS), std::pair(-7, -7));
}

TEST(Queries, AUrlsMarkSaysWhetherPlaybackIsOptimised)
{
    constexpr int kRefused = -1;
    const std::pair<std::string, int> cases[] = {
        {"rtsp://a/mark/bWVkaWFPcHRpbWl6ZT0xJnN0b3JhZ2VPcHRpbWl6ZT0x/more", QV_OPTIMIZE_SUPPORTED},
        {"rtsp://a/mark/bWVkaWFPcHRpbWl6ZT0xJnN0b3JhZ2VPcHRpbWl6ZT0w", QV_OPTIMIZE_NOT_SUPPORTED},
        {"rtsp://a/mark/bWVkaWFPcHRpbWl6ZT0xJnN0b3JhZ2VPcHRpbWl6AAAA", QV_OPTIMIZE_UNKNOWN}, // One setting only.
        {"rtsp://a/mark/bWVkaWFPcHRpbWl6ZT0xJnN0b3JhZ2VPcHRpbWl6ZT0", QV_OPTIMIZE_UNKNOWN},  // One character short.
        {"rtsp://a/1", QV_OPTIMIZE_UNKNOWN},
        {"rtsp://a/mark/" + std::string(44, '!'), kRefused},
    };
    for (const auto& [url, expected] : cases)
    {
        int type = kRefused;
        const int length = static_cast<int>(url.size());
        EXPECT_EQ(QV_OptimizeCapability(url.c_str(), length - 1, &type), QV_ERR_PARAMS);
        EXPECT_EQ(QV_OptimizeCapability(url.c_str(), length, &type), expected == kRefused ? QV_ERR_PARAMS : QV_OK);
        EXPECT_EQ(type, expected) << url;
    }
}

} // namespace
} // namespace Test
