#include "Runtime/Sockets.h"

#include <arpa/inet.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

// All of this comes from /proc: asking the descriptors themselves would race with the threads that close them.
namespace
{

std::set<uint64_t> OwnSocketIds()
{
    std::set<uint64_t> ids;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ignored))
    {
        uint64_t id = 0;
        if (std::sscanf(std::filesystem::read_symlink(entry, ignored).c_str(), "socket:[%" SCNu64 "]", &id) == 1)
        {
            ids.insert(id);
        }
    }
    return ids;
}

/// Reads "0100007F:022A": the address as 32-bit words in the machine's order, and the port.
void ReadEndpoint(const std::string& text, int family, std::string& address, uint16_t& port)
{
    constexpr size_t kWordDigits = 8;
    constexpr int kHex = 16;
    const size_t colon = text.find(':');
    uint32_t words[4] = {};
    for (size_t i = 0; i < std::size(words) && (i + 1) * kWordDigits <= colon; ++i)
    {
        words[i] = static_cast<uint32_t>(std::stoul(text.substr(i * kWordDigits, kWordDigits), nullptr, kHex));
    }
    char written[INET6_ADDRSTRLEN] = {};
    address = inet_ntop(family, words, written, sizeof(written));
    port = static_cast<uint16_t>(std::stoul(text.substr(colon + 1), nullptr, kHex));
}

/// Takes the ids that it finds out of `ids`: a table that changes while it is read may list a socket twice.
void ReadTable(const char* path, int family, std::set<uint64_t>& ids, std::vector<XRT_TcpSocket>& sockets)
{
    std::ifstream table(path);
    for (std::string line; std::getline(table, line);)
    {
        std::string skipped, local, remote;
        XRT_TcpSocket socket;
        std::istringstream fields(line);
        fields >> skipped >> local >> remote >> skipped >> skipped >> skipped >> skipped >> skipped >> skipped;
        if (fields >> socket.id && ids.erase(socket.id) > 0)
        {
            ReadEndpoint(local, family, socket.localAddress, socket.localPort);
            ReadEndpoint(remote, family, socket.remoteAddress, socket.remotePort);
            sockets.push_back(std::move(socket));
        }
    }
}

} // namespace

std::vector<XRT_TcpSocket> XRT_ListTcpSockets()
{
    std::set<uint64_t> ids = OwnSocketIds();
    std::vector<XRT_TcpSocket> sockets;
    ReadTable("/proc/self/net/tcp", AF_INET, ids, sockets);
    ReadTable("/proc/self/net/tcp6", AF_INET6, ids, sockets);
    std::erase_if(sockets, [](const XRT_TcpSocket& socket) { return socket.remotePort == 0; });
    return sockets;
}
