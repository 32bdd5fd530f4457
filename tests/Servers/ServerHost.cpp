#include "Servers/ServerHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Test
{

CServerHost::CServerHost(const IniSettings& settings) : CHost(NotStarted{}, settings)
{
    Kls();
    Client(QV_MODE_RIVLET);
    CHost::Start();
}

CServerHost::~CServerHost()
{
    EXPECT_TRUE(WaitUntilNoSessionIsOpen());
}

bool CServerHost::WaitUntilNoSessionIsOpen()
{
    return WaitUntil([this] { return Kls()->OpenHandles() + Client(QV_MODE_RIVLET)->OpenHandles() == 0; });
}

int StartLiveByUrl(CPlayer& player, int streamMode, const std::string& url, const Login& login)
{
    QVRealStreamParam request{.eStreamMode = streamMode, .LoginID = -1};
    SetUrl(request, url.c_str());
    SetText(request.szDeviceUserName, login.user);
    SetText(request.szExtraText, login.password);
    return player.StartLive(request);
}

std::string TimeAt(int second)
{
    return "2024-01-01T00:00:" + std::to_string(second / 10) + std::to_string(second % 10) + ".000+00:00";
}

QVBackStreamParam RecordingRequest(CPlayer& player, int streamMode, const char* url, int beginSecond, int endSecond)
{
    QVBackStreamParam request{.hHandle = player.Window().Id(),
                              .eStreamMode = streamMode,
                              .IsClearDecoderBuffer = 1,
                              .IsCheckDecoderFinish = 1};
    SetUrl(request, url);
    SetText(request.pBeginTime, TimeAt(beginSecond));
    SetText(request.pEndTime, TimeAt(endSecond));
    return request;
}

QVBackStreamParam BackwardRequest(CPlayer& player, int streamMode, const char* url, int laterSecond, int earlierSecond)
{
    QVBackStreamParam request = streamMode == QV_MODE_RIVLET
                                    ? RecordingRequest(player, streamMode, url, earlierSecond, laterSecond)
                                    : RecordingRequest(player, streamMode, url, laterSecond, earlierSecond);
    request.bReverse = 1;
    return request;
}

int Start(CPlayer& player, const QVBackStreamParam& request)
{
    return QV_StartPlayBackEx(player.Handle(), &request);
}

int SeekTo(CPlayer& player, int second)
{
    SeekTimeParam seek{};
    SetText(seek.pBeginTime, TimeAt(second));
    return QV_SeekByTime_V20(player.Handle(), &seek);
}

std::vector<Status> Failures(const CPlayer& player)
{
    std::vector<Status> failures = player.Statuses();
    std::erase_if(failures, [](const Status& reported) {
        return reported.status != QV_STATUS_STREAM_FAILED && reported.status != QV_STATUS_STREAM_ABNORMAL;
    });
    return failures;
}

bool WaitForFailure(const CPlayer& player)
{
    return WaitUntil([&] { return !Failures(player).empty(); });
}

bool AreRising(const std::vector<int>& numbers)
{
    return !numbers.empty() && numbers.front() != kNoFrame &&
           std::ranges::adjacent_find(numbers, std::greater_equal{}) == numbers.end();
}

} // namespace Test
