/*
 * Tests the small HTTP server and client for the local machine, and the separate tool that
 * measures connections through them. The fixture starts the tool as a child process, sends it
 * lists of sessions, and collects the measurements that it pushes back to a listener of the
 * test's. Pushes arrive while the test runs, so they go into a guarded list that the tests poll.
 */
#include "Base/Json.h"
#include "Base/StringUtil.h"
#include "Common/Guarded.h"
#include "LocalHttp/LocalHttp.h"
#include "Runtime/Event.h"

#include "Support/ChildProcess.h"
#include "Support/TcpConnection.h"
#include "Support/ThisProcess.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace Test
{
namespace
{

std::string UrlOf(int port, const char* path = "/")
{
    return Base::Format("http://127.0.0.1:%d%s", port, path);
}

LocalHttp::Reply Accept(const std::string&, const std::string&)
{
    return {};
}

TEST(LocalHttp, NeverSharesAPortOrLeavesTheMachine)
{
    // The proxy names a port where nobody listens, so the exchanges below can succeed only if the
    // client ignores it.
    const CScopedVariable proxy("http_proxy", UrlOf(FreePort()));
    const int port = FreePort();
    auto listen = NET_HTTPSERVER_CreateListen(port, Accept);
    ASSERT_TRUE(listen);
    EXPECT_FALSE(NET_HTTPSERVER_CreateListen(port, Accept));
    EXPECT_EQ(NET_UTILS_GetLastError(), EADDRINUSE);
    EXPECT_TRUE(NET_HTTPCLIENT_ShortLinkExchange(UrlOf(port), "{}"));

    for (const char* url : {"http://127.0.0.1:80@example.invalid/", "http://127.0.0.1.example.invalid/", "file:///"})
    {
        EXPECT_FALSE(LocalHttp::IsLocalUrl(url)) << url;
    }

    // Destroying the listener must free the port at once, even though it has just carried a
    // connection.
    listen.reset();
    EXPECT_FALSE(NET_HTTPCLIENT_ShortLinkExchange(UrlOf(port), "{}"));
    EXPECT_TRUE(NET_UTILS_WasNobodyListening());
    EXPECT_TRUE(NET_HTTPSERVER_CreateListen(port, Accept));
}

TEST(LocalHttp, APeerThatHangsUpRaisesNoSignalAndTheHostsSettingStays)
{
    // By default this signal ends the process, so a write to the closed connection that raised it
    // would end the whole test run.
    signal(SIGPIPE, SIG_DFL);
    const uint16_t port = FreePort();
    XRT_Event asked;
    XRT_Event peerGone;
    const auto listen = NET_HTTPSERVER_CreateListen(port, [&](const std::string&, const std::string&) {
        asked.Set();
        peerGone.Wait();
        // The reply of 4 MiB is meant to be too large to vanish into the socket's buffers, so that
        // the server is still writing when it meets the closed connection.
        return LocalHttp::Reply{LocalHttp::kStatusOk, std::string(1 << 22, ' ')};
    });
    // signal() answers the previous setting, which shows that creating the listener has not
    // changed it.
    EXPECT_EQ(signal(SIGPIPE, SIG_DFL), SIG_DFL);
    {
        const CTcpConnection peer(port);
        peer.Send("POST / HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}");
        EXPECT_TRUE(asked.Wait(kDeadline));
    }
    // Set only after the block has closed the peer, so that the reply has nobody to go to. The
    // event must stay set, because the handler waits for it again in the exchange below.
    peerGone.Set();
    EXPECT_TRUE(NET_HTTPCLIENT_ShortLinkExchange(UrlOf(port), "{}"));
}

/// The real tool, with a listener for its pushes and a connection to measure.
class LinkTool : public testing::Test
{
protected:
    void SetUp() override
    {
        // The tool is a process of its own and needs time until it listens, so an empty request is
        // repeated until it is accepted.
        ASSERT_TRUE(WaitUntil([&] { return Ask("[]"); }));
    }

    bool Ask(const std::string& entries, const std::string& reportUrl = "") const
    {
        const std::string url = reportUrl.empty() ? UrlOf(m_iReportPort, "/reportlink") : reportUrl;
        return NET_HTTPCLIENT_ShortLinkExchange(UrlOf(m_iToolPort, "/lqm/v1/media_network_status/protocol/tcp_udp"),
                                                R"({"reportAddr":{"reportUrl":")" + url + R"("},"data":)" + entries +
                                                    "}");
    }

    static std::string Entry(const char* id, int interval, int localPort, int remotePort)
    {
        return Base::Format(R"([{"sessionId":"%s","reportInterval":%d,"tcp":true,"localIp":"127.0.0.1",)"
                            R"("localPort":%d,"remoteIp":"127.0.0.1","remotePort":%d}])",
                            id, interval, localPort, remotePort);
    }

    std::string Entry(const char* id, int interval) const
    {
        return Entry(id, interval, m_connection.LocalPort(), m_connection.RemotePort());
    }

    // Answers a copy in the order of arrival, so front() is the first measurement of that session.
    std::vector<Json::Value> Measurements(const char* id) const
    {
        std::vector<Json::Value> measurements = m_measurements.Load();
        std::erase_if(measurements, [&](const Json::Value& entry) { return entry["sessionId"] != id; });
        return measurements;
    }

    LocalHttp::Reply TakePush(const std::string& body)
    {
        const Json::Value push = Base::ParseJson(body).value();
        m_measurements.Update(
            [&](auto& all) { std::copy(push["data"].begin(), push["data"].end(), std::back_inserter(all)); });
        return {};
    }

    // The order of the members matters: the listener's callback writes to the list, so the list is
    // created before it and destroyed after it. The tool comes last, as its command line needs
    // both its port and the owner's process id.
    Guarded<std::vector<Json::Value>> m_measurements;
    const CTcpConnection m_connection;
    const int m_iReportPort = FreePort();
    const std::unique_ptr<LocalHttp::CListen> m_pListen = NET_HTTPSERVER_CreateListen(
        m_iReportPort, [this](const std::string&, const std::string& body) { return TakePush(body); });
    const int m_iToolPort = FreePort();
    CChildProcess m_owner{{"sleep", "600"}};
    CChildProcess m_tool{{LINK_TOOL, "-c", "-r", std::to_string(m_iToolPort), std::to_string(m_owner.Id())}};
};

TEST_F(LinkTool, MeasuresTheConnectionsThatExistUntilTheirSessionsEnd)
{
    // This names the listening port as the local end and port 1 as the remote one. No such
    // connection exists, so the entry is accepted but never measured.
    ASSERT_TRUE(Ask(Entry("only a listener", 1, m_connection.RemotePort(), 1)));
    ASSERT_TRUE(Ask(Entry("ended", 1)));
    // If the second request did not replace the interval of 3600, the rounds awaited below would
    // not come in time.
    ASSERT_TRUE(Ask(Entry("replaced", 3600)));
    ASSERT_TRUE(Ask(Entry("replaced", 1)));
    ASSERT_TRUE(WaitUntil([&] { return !Measurements("ended").empty(); }));
    EXPECT_GE(Measurements("ended").front()["rtt"].asInt(), 1);
    EXPECT_EQ(Measurements("ended").front()["lossRate"].asDouble(), 0.0);

    const auto waitForAnotherRound = [&] {
        return WaitUntil(
            [&, seen = Measurements("replaced").size()] { return Measurements("replaced").size() > seen; });
    };
    // An interval of 0 ends the session. A measurement may already be under way, so one round of
    // the other session passes before the count is taken, and two more before it is compared.
    ASSERT_TRUE(Ask(Entry("ended", 0)));
    ASSERT_TRUE(waitForAnotherRound());
    const size_t atTheEnd = Measurements("ended").size();
    ASSERT_TRUE(waitForAnotherRound());
    ASSERT_TRUE(waitForAnotherRound());
    EXPECT_EQ(Measurements("ended").size(), atTheEnd);
    EXPECT_TRUE(Measurements("only a listener").empty());
}

TEST_F(LinkTool, RefusesBadRequestsAndEndsWithItsOwner)
{
    for (const std::string& entries :
         {std::string("{"), std::string("7"), std::string("[7]"), Entry("a", -1), Entry("a", 1, 70000, 1)})
    {
        EXPECT_FALSE(Ask(entries)) << entries;
        EXPECT_EQ(NET_UTILS_GetLastError(), LocalHttp::kStatusBadRequest);
    }
    EXPECT_FALSE(Ask(Entry("a", 1), "http://example.invalid:80/reportlink"));

    // SIGKILL leaves the owner no chance to tell the tool, which must notice the death by itself
    // and still exit with 0.
    m_owner.Signal(SIGKILL);
    EXPECT_EQ(m_tool.Wait(), 0);
}

} // namespace
} // namespace Test
