#pragma once

#include "HostSupport/Recording.h"

#include <string>
#include <vector>

namespace Test
{

inline constexpr char kCameraUrl[] = "rtsp://local/1";
/// The same camera on a server that seeks and turns within its session.
inline constexpr char kOptimisedUrl[] = "rtsp://local/sms/1";

/// A host that plays by URL. No session of either client may outlive its players.
class CServerHost : public CHost
{
public:
    explicit CServerHost(const IniSettings& settings = {});
    ~CServerHost();

    CSdk& Kls() { return Sdk(kKlsSdk); }
    /// The client that a stream mode plays through.
    CSdk& Client(int streamMode) { return Sdk(streamMode == QV_MODE_RIVLET ? kRivletSdk : kKlsSdk); }

    [[nodiscard]] bool WaitUntilNoSessionIsOpen();
};

struct Login
{
    std::string user;
    std::string password;
};

int StartLiveByUrl(CPlayer& player, int streamMode, const std::string& url, const Login& login = {});

/// The recording from one second to another. `url` must outlive the start.
QVBackStreamParam ForwardRequest(int streamMode, const char* url, int beginSecond, int endSecond);
/// The same backward from `laterSecond`, with the two times in the order that the mode wants.
QVBackStreamParam BackwardRequest(int streamMode, const char* url, int laterSecond, int earlierSecond);

/// The statuses 1 and 5, which both say that a stream has failed.
std::vector<Status> Failures(const CPlayer& player);
[[nodiscard]] bool WaitForFailure(const CPlayer& player);

/// Whether these are frames, each later than the one before.
bool AreRising(const std::vector<int>& numbers);

} // namespace Test
