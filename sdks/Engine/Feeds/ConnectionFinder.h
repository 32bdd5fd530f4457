#pragma once

#include "Engine/Event.h"
#include "Engine/Url.h"

#include <functional>
#include <vector>

namespace Engine
{

/// Finds the TCP connection that FFmpeg opens for one session, which it does not hand out. It is the process's one new
/// socket to the camera's port at the moment when FFmpeg first waits. Sessions take turns up to that moment, which
/// comes before the camera has answered anything. Where it is in doubt, it names none.
class CConnectionFinder
{
public:
    /// Waits for its turn, unless `interrupted` says to give up. A `defaultPort` of 0 is a scheme without connections.
    CConnectionFinder(const Url& url, uint16_t defaultPort, const std::function<bool()>& interrupted);
    ~CConnectionFinder() { EndTurn(); }

    CConnectionFinder(const CConnectionFinder&) = delete;
    CConnectionFinder& operator=(const CConnectionFinder&) = delete;

    /// Call it whenever FFmpeg waits, on the thread that connects.
    void Look();

    /// The connection, if it was found and is still open.
    std::optional<Connection> Result() const;

private:
    std::vector<uint64_t> SocketsToCamera() const;
    void EndTurn();

    uint16_t m_uPort = 0;
    std::string m_strServer; ///< Empty unless it is this finder's turn.
    std::vector<uint64_t> m_vSocketsBefore;
    std::optional<uint64_t> m_socket;
};

} // namespace Engine
