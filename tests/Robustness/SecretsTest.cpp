/*
 * Plays the listed sources with recognisable secrets, then searches the site's log for them. Each
 * helper makes its own player on the shared m_site, gives it the secrets through GiveEverySecret
 * before anything starts, and lets it go on return. The one test runs the helpers in turn,
 * releases the library and only then reads the log. A new secret is covered only if it contains
 * kMark or kEncodedLogin, as the search knows no others.
 */
#include "Robustness/EverySource.h"

#include <gmock/gmock.h>

namespace Test
{
namespace
{

/// Every secret of a site ends so, and the settings below too.
constexpr const char* kMark = "zebra";
/// The site's login as HTTP's Basic scheme sends it.
constexpr const char* kEncodedLogin = "b3BlcmF0b3I6cGFzcy16ZWJyYQ";

void GiveEverySecret(CPlayer& player)
{
    // The raw string is broken off so that the setting and the search share kEncodedLogin. The
    // padding, ==, stays outside the constant, so a line that quotes the login without it is found
    // too.
    const std::string settings =
        R"({"generalconfig": {"SetRecordEncryptKey": "clip-zebra", "EnableKwomoMsgCallback": 1},
        "TakeStreamSDK": {"KLSClient": {"PictureParam": {"username": "operator", "password": "pass-zebra"}},
                          "Http": {"HttpAuthorization": {"Date": "date-zebra", "Authorization": "Basic )" +
        std::string(kEncodedLogin) + R"(=="}}}})";
    EXPECT_EQ(player.Configure(settings), QV_OK);
    EXPECT_EQ(QV_SetTokenParams(player.Handle(), kToken, std::string_view(kToken).size()), QV_OK);
    // The sizes are the length of kMark without its terminating null, and must change with it.
    const VerifySignatureParam certificate{
        .CertificateData = kMark, .CertificateSize = 5, .CrlData = kMark, .CrlSize = 5};
    QV_SetInitVerifySignatureParams(player.Handle(), &certificate);
}

/// The calls that carry a secret of their own, or send those of the start again. A source may refuse any of them.
void UseRecording(CSite& site, CPlayer& player)
{
    const std::string url = UrlOf("rtsp", kCamera);
    ReTakeStreamParam range{.pUrl = url.c_str(), .iUelLen = static_cast<int>(url.size())};
    SetText(range.pBeginTime, TimeText(0, kSiteTime));
    SetText(range.pEndTime, TimeText(kSeconds, kSiteTime));
    SeekTimeParam seek{};
    SetText(seek.pBeginTime, TimeText(2, kSiteTime));
    SetUrl(seek, url.c_str());
    ChangeParamV20 turn{.iMode = QV_PLAY_MODE_BACKWARD};
    SetText(turn.pSeekTime, TimeText(2, kSiteTime));
    SetUrl(turn, url.c_str());

    Seek(player, 3, kSiteTime);
    QV_SetReTakeStreamParam(player.Handle(), &range, nullptr, 0);
    QV_SeekByTime_V40(player.Handle(), &seek);
    QV_ChangeModeV20(player.Handle(), &turn);
    // The player has to join first, as the QV_Sync calls below name only the group and no handle.
    QV_AddToSyncGroup(player.Handle(), 0);
    QV_Sync_SeekByTime_V40(0, &seek);
    QV_Sync_ChangeModeV20(0, &turn);
    const GetPictureParamV20 drag = PictureRequest(site, QV_FETCH_AND_SHOW, 1);
    QV_Sync_GetPictureDataV20(0, &drag, nullptr, 0, nullptr);
    QV_Sync_Pause(0, false);
}

class Secrets : public testing::Test
{
protected:
    // Starts twice on one handle: first with a camera that plays, then with an unknown one. A
    // failed ASSERT leaves just this helper, so the test goes on to the next source.
    void PlayAndFail(QVPlayType playType, const Source& source)
    {
        SCOPED_TRACE(source.name);
        CPlayer player(m_site, playType);
        GiveEverySecret(player);
        ASSERT_EQ(source.start(m_site, player, {}), QV_OK);
        ASSERT_TRUE(player.WaitFor(QV_STATUS_FIRST_PICTURE)) << testing::PrintToString(player.Statuses());
        QV_SetInsertAVKEYBase64Ex(player.Handle(), kSecretKey, "1", "2");
        if (playType == QV_PLAY_BACK)
        {
            UseRecording(m_site, player);
        }

        // The lines about failures quote most.
        player.Forget();
        ASSERT_EQ(source.start(m_site, player, {.camera = kUnknownCamera}), QV_OK);
        // A source without an SDK meets the condition at once, so no failure status is demanded of
        // it.
        EXPECT_TRUE(WaitUntil([&] {
            return player.Count(QV_STATUS_STREAM_FAILED) + player.Count(QV_STATUS_STREAM_ABNORMAL) > 0 ||
                   source.sdk == nullptr;
        }));
    }

    void TakeUnshown(QVPlayType playType, int streamMode)
    {
        CPlayer player(m_site, playType);
        GiveEverySecret(player);
        ASSERT_EQ(StartUnshown(m_site, player, streamMode), QV_OK) << streamMode;
        EXPECT_TRUE(player.WaitForBlocks(2)) << streamMode;
    }

    void FetchPicture(PictureTransMode source)
    {
        CPlayer player(m_site, QV_PLAY_BACK);
        GiveEverySecret(player);
        ASSERT_EQ(StartPictures(m_site, player, source), QV_OK) << source;
        GetPictureParamV20 request = PictureRequest(m_site, QV_FETCH_ONLY, 1);
        request.dwIntervalTime = 1;
        std::vector<char> picture(1 << 20);
        unsigned size = 0;
        EXPECT_EQ(QV_GetPictureDataV20(player.Handle(), &request, picture.data(), picture.size(), &size), QV_OK)
            << source;
    }

    void RecordAndPlayAnEncryptedClip()
    {
        CPlayer player(m_site);
        GiveEverySecret(player);
        ASSERT_EQ(kDeviceLive.start(m_site, player, {}), QV_OK);
        ASSERT_TRUE(player.WaitForMorePictures());
        const QVClipsParam request = ClipRequest(m_site.Media().PathOf("clips"));
        ASSERT_EQ(QV_StartClips(player.Handle(), &request), QV_OK);
        QV_StopClips(player.Handle());
        const std::string path = FilesIn(request.szSystemCfgPath).at(0);
        // The second key is the one that GiveEverySecret set for recordings. Both contain kMark,
        // and the results go unchecked, as what counts is the log.
        for (const char* key : {"wrong-zebra", "clip-zebra"})
        {
            QV_StartPlayFile(player.Handle(), player.Window().Id(), path.c_str(), path.size(), key, 0);
        }
    }

    CSite m_site;
};

TEST_F(Secrets, OfNoSourceReachTheFullestLog)
{
    // The level is only checked here, so it must come from the environment. If it is unset, getenv
    // gives null, which ASSERT_STREQ counts as a mismatch.
    ASSERT_STREQ(std::getenv("QV_LOG_LEVEL"), "2");
    for (const QVPlayType playType : {QV_PLAY_LIVE, QV_PLAY_BACK})
    {
        for (const Source& source : SourcesOf(playType))
        {
            PlayAndFail(playType, source);
        }
        for (const int streamMode : {QV_MODE_DEVICE, QV_MODE_KLS, QV_MODE_RIVLET, QV_MODE_DAHUA})
        {
            TakeUnshown(playType, streamMode);
        }
    }
    TakeUnshown(QV_PLAY_BACK, QV_MODE_HTTP);
    TakeUnshown(QV_PLAY_BACK, QV_MODE_DEVICE_URL);
    for (const PictureTransMode source : {QV_PICTURE_CLOUD, QV_PICTURE_KLS, QV_PICTURE_RIVLET, QV_PICTURE_DEVICE})
    {
        FetchPicture(source);
    }
    RecordAndPlayAnEncryptedClip();
    // The helpers' players are gone by now. Releasing before the log is read brings whatever the
    // release writes into the search.
    ASSERT_EQ(QV_UnInitEnv(), QV_OK);

    std::istringstream log(m_site.Log());
    size_t urls = 0;
    for (std::string line; std::getline(log, line);)
    {
        // The host must follow the scheme directly, so a URL with a login between them doesn't
        // count.
        urls += line.find("rtsp://local/") != std::string::npos ? 1 : 0;
        EXPECT_THAT(line, testing::Not(testing::AnyOf(testing::HasSubstr(kMark), testing::HasSubstr(kEncodedLogin))));
    }
    // Without this an empty log would pass, as the loop would have nothing to check.
    EXPECT_GT(urls, 0U) << "The log should give the URLs, without their logins";
}

} // namespace
} // namespace Test
