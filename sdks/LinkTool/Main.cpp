// The link tool: measures the loss and the round-trip time of the TCP connections that the plug-in names, and pushes
// the results to it. It runs until its owner process ends.

#include "LinkTool/LinkMonitor.h"

#include "Base/StringUtil.h"
#include "LocalHttp/LocalHttp.h"
#include "Runtime/OtherProcess.h"

#include <cstdio>
#include <cstdlib>

namespace
{

constexpr std::string_view kRequestPath = "/lqm/v1/media_network_status/protocol/tcp_udp";
constexpr std::chrono::milliseconds kTick{100};

[[nodiscard]] int Fail(const char* reason)
{
    std::fprintf(stderr, "%s\n", reason);
    return EXIT_FAILURE;
}

LocalHttp::Reply Answer(LinkTool::CLinkMonitor& monitor, const std::string& path, const std::string& body)
{
    if (path != kRequestPath)
    {
        return {LocalHttp::kStatusNotFound, R"({"code":"1","msg":"not found"})"};
    }
    if (!monitor.TakeRequest(body))
    {
        return {LocalHttp::kStatusBadRequest, R"({"code":"1","msg":"bad request"})"};
    }
    return {LocalHttp::kStatusOk, R"({"code":"0","msg":"success"})"};
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.size() != 4 || arguments[0] != "-c" || arguments[1] != "-r")
    {
        return Fail("Usage: zeduver -c -r <port> <the owner's process id>");
    }
    XRT_OtherProcess owner;
    if (owner.Open(Base::StringUtil::LeadingInt(arguments[3])) != 0)
    {
        return Fail("The owner is not running.");
    }

    LinkTool::CLinkMonitor monitor;
    const auto listen = NET_HTTPSERVER_CreateListen(Base::StringUtil::LeadingInt(arguments[2]),
                                                    std::bind_front(Answer, std::ref(monitor)));
    if (!listen)
    {
        return Fail("The port cannot be had.");
    }
    while (!owner.WaitForEnd(kTick))
    {
        monitor.ReportDueSessions();
    }
    return EXIT_SUCCESS;
}
