#include "Engine/Feeds/ConnectionFinder.h"

#include "Base/Singleton.h"
#include "Base/StringUtil.h"
#include "Runtime/Mutex.h"
#include "Runtime/Sockets.h"

#include <algorithm>
#include <set>

namespace Engine
{
namespace
{

constexpr std::chrono::milliseconds kInterruptPeriod(50);

/// The servers that some finder is watching.
struct Turns
{
    CMutex mutex{ELockRank::SdkConnections};
    CConditionVariable ended;
    std::set<std::string> servers QV_GUARDED_BY(mutex);
};

} // namespace

CConnectionFinder::CConnectionFinder(const Url& url, uint16_t defaultPort, const std::function<bool()>& interrupted)
    : m_uPort(url.port.empty() ? defaultPort : static_cast<uint16_t>(Base::StringUtil::LeadingInt(url.port)))
{
    if (defaultPort == 0)
    {
        return;
    }
    const std::string server = url.host + ':' + std::to_string(m_uPort);
    Turns& turns = Base::singleton<Turns>::instance();
    CUniqueLock lock(turns.mutex);
    while (!turns.servers.insert(server).second)
    {
        if (interrupted())
        {
            return;
        }
        turns.ended.wait_for(lock, kInterruptPeriod);
    }
    lock.unlock();
    m_strServer = server;
    m_vSocketsBefore = SocketsToCamera();
}

void CConnectionFinder::Look()
{
    if (m_strServer.empty())
    {
        return;
    }
    std::vector<uint64_t> sockets = SocketsToCamera();
    std::erase_if(sockets, [this](uint64_t socket) { return std::ranges::count(m_vSocketsBefore, socket) > 0; });
    if (!sockets.empty())
    {
        m_socket = sockets.size() == 1 ? std::optional(sockets.front()) : std::nullopt;
        EndTurn();
    }
}

std::optional<Connection> CConnectionFinder::Result() const
{
    for (const XRT_TcpSocket& socket : m_socket ? XRT_ListTcpSockets() : std::vector<XRT_TcpSocket>())
    {
        if (socket.id == m_socket)
        {
            return Connection{socket.localAddress, socket.localPort, socket.remoteAddress, socket.remotePort};
        }
    }
    return std::nullopt;
}

std::vector<uint64_t> CConnectionFinder::SocketsToCamera() const
{
    std::vector<uint64_t> sockets;
    for (const XRT_TcpSocket& socket : XRT_ListTcpSockets())
    {
        if (socket.remotePort == m_uPort)
        {
            sockets.push_back(socket.id);
        }
    }
    return sockets;
}

void CConnectionFinder::EndTurn()
{
    Turns& turns = Base::singleton<Turns>::instance();
    const CScopedLock lock(turns.mutex);
    turns.servers.erase(m_strServer);
    m_strServer.clear();
    turns.ended.notify_all();
}

} // namespace Engine
