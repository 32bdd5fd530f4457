#pragma once

#include "HostSupport/Host.h"
#include "HostSupport/Player.h"
#include "HostSupport/Recording.h"
#include "Support/HttpFileServer.h"

#include <gtest/gtest.h>

#include <string>

namespace Test
{

// The site's secrets, each with a text that a log could not hold by chance.
constexpr const char* kUser = "operator";
constexpr const char* kPassword = "pass-zebra";
constexpr const char* kToken = "token-zebra";
constexpr const char* kSafeKey = "safe-zebra";
constexpr const char* kSecretKey = "secret-zebra";
constexpr int kCamera = 73519046; ///< For the cloud, this is the record key.
constexpr int kUnknownCamera = 9;

constexpr TimeStyle kSiteTime{.zoneMinutes = 8 * 60};
constexpr int kRate = 25;
constexpr int kSeconds = 6;

/// A host with an account at every source, and one camera in the zone +08:00 that has recorded for kSeconds.
class CSite : public CHost
{
public:
    explicit CSite(const IniSettings& settings = {}, const ClipRecipe& camera = {.frames = kSeconds * kRate});
    ~CSite();

    // Each logs in at its first use.
    int64_t CloudLogin();
    const std::string& DahuaLogin();
    void StartKwomo(const CPlayer& player);

    /// The camera's recording on an HTTP server, with the site's login. The server starts at the first use.
    const std::string& DownloadUrl();

    [[nodiscard]] bool WaitForOpenSessions(const char* sdk, size_t count);
    void ExpectNotInLog(const std::string& secret) const;

private:
    const ClipRecipe m_camera;
    int64_t m_iCloudLogin = -1;
    std::string m_strDahuaLogin;
    std::optional<CHttpFileServer> m_server;
    std::string m_strDownloadUrl;
};

/// The camera's URL, with the site's login.
std::string UrlOf(const std::string& scheme, int camera);

/// What a test asks of any source. A live source reads only the camera.
struct Wish
{
    int camera = kCamera;
    int beginSecond = 0;
    int endSecond = kSeconds;
    bool backward = false;
    bool clearBuffer = true;
};

/// One way to start a stream.
struct Source
{
    const char* name;
    const char* sdk;
    int (*start)(CSite& site, CPlayer& player, const Wish& wish);
};

inline std::string NameOf(const testing::TestParamInfo<Source>& info)
{
    return info.param.name;
}

extern const Source kKwomoLive, kKwomoLiveBehindDevice, kMulticast, kMqcLive, kDahuaLive, kDahuaLiveByJson;
extern const Source kCloud, kKwomo, kKwomoBehindDevice, kKwomoWithoutSearch, kDahua, kDahuaByJson, kMqc, kGateway,
    kCloudThroughKls;

/// It points into `key`.
QVBackCloudParam CloudRequest(CSite& site, CPlayer& player, const std::string& key, const Wish& wish = {});
int StartGeneral(const CPlayer& player, const std::string& members);

} // namespace Test
