/*
 * Sets up the host that the tests in this directory share, builds their requests by URL and reads
 * the player's statuses for them. The host fetches both clients before it starts, and at its end
 * it waits until neither holds an open session. Failures is the base of WaitForFailure, which
 * polls it until something is there.
 */
#include "Servers/ServerHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Test
{

CServerHost::CServerHost(const IniSettings& settings) : CHost(NotStarted{}, settings)
{
    // NotStarted holds the base class back, so that both clients are fetched before Start runs.
    Kls();
    Client(QV_MODE_RIVLET);
    Start();
}

CServerHost::~CServerHost()
{
    // Runs before the base class is torn down, while the clients can still be asked. Players must
    // be gone or stopped by then.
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

QVBackStreamParam ForwardRequest(int streamMode, const char* url, int beginSecond, int endSecond)
{
    QVBackStreamParam request{.eStreamMode = streamMode, .IsClearDecoderBuffer = 1, .IsCheckDecoderFinish = 1};
    SetUrl(request, url);
    SetText(request.pBeginTime, TimeText(beginSecond));
    SetText(request.pEndTime, TimeText(endSecond));
    return request;
}

QVBackStreamParam BackwardRequest(int streamMode, const char* url, int laterSecond, int earlierSecond)
{
    // Rivlet wants the earlier time first even when it plays backward. For the seconds 3 and 1 it
    // gets 1 to 3, and the other modes get 3 to 1.
    QVBackStreamParam request = streamMode == QV_MODE_RIVLET
                                    ? ForwardRequest(streamMode, url, earlierSecond, laterSecond)
                                    : ForwardRequest(streamMode, url, laterSecond, earlierSecond);
    request.bReverse = 1;
    return request;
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
    // The test for an empty list comes first because front() needs an element. The search looks
    // for a neighbour that is not larger, so 3, 5, 5 is refused at the second 5.
    return !numbers.empty() && numbers.front() != kNoFrame &&
           std::ranges::adjacent_find(numbers, std::greater_equal{}) == numbers.end();
}

} // namespace Test
