#pragma once

#include "Base/Singleton.h"
#include "Common/Guarded.h"
#include "LinkQuality/ResultDispatcher.h"
#include "Runtime/Mutex.h"

#include <json/forwards.h>

#include <atomic>
#include <memory>
#include <set>

namespace LocalHttp
{
class CListen;
}

namespace LQM_PROCESS
{

class CLqmProcessMgr;

/// The process-wide link detection: the link tool, the listener for its pushes, and the way of the results to the
/// players. It runs from the first `Init` until the last player that uses it has left. Any thread may call it.
class CLqmDataMgr : public Base::singleton<CLqmDataMgr>
{
public:
    CLqmDataMgr();
    ~CLqmDataMgr();

    /// Starts link detection if it is not running, and counts the player among its users. A failure is only logged.
    void Init(SessionKey key);
    /// The player needs link detection no more. Its session must have been stopped.
    void Leave(SessionKey key);
    /// Ends link detection, whoever uses it.
    void Uninit();

    // These do nothing while link detection is not running.
    void SetConfig(int rttThreshold, float lossRateThreshold, int lqmCheck);
    /// Gives the player a session, and asks the tool to measure the connection that `request` names.
    void RequestLqm(const std::string& request, SessionKey key, CLqmReceiver& receiver);
    /// Ends the session that `request` began. No result is being delivered when it returns, and none follows.
    void StopLqmReport(const std::string& request, SessionKey key);
    void QueueResult(std::string result, SessionKey key);
    /// Queues a result for each measurement that the tool has pushed.
    void TakePush(const std::string& body);
    /// Queues the whole result: the player's own last measurement, and then the server's `nodes`.
    void ReportStreamLink(const Json::Value& nodes, int rtt, float lossRate, SessionKey key);

    int GetLqmCheck() const { return m_config.Get(&LqmConfig::lqmCheck); }
    int GetClientListenPort() const { return m_clientListenPort; }

private:
    struct LqmConfig
    {
        int lqmCheck = 1;
        float lossRateThreshold = 0.001F;
        int rttThreshold = 30;
    };

    [[nodiscard]] bool ReadPorts(const std::string& hostName) QV_REQUIRES(m_mtxLife);
    void CreateListen() QV_REQUIRES(m_mtxLife);
    void StartTool(const std::string& hostName) QV_REQUIRES(m_mtxLife);
    void UninitLocked() QV_REQUIRES(m_mtxLife);
    void PostRequest(std::string request) QV_REQUIRES(m_mtxLife);

    /// The entry for the link between this client and its server.
    Json::Value LocalEntry(int rtt, double lossRate) const;

    /// A push never takes it, and a delivery only runs for a user, so its holder may wait for the listener and, when
    /// the last user has left, for the dispatch thread.
    CMutex m_mtxLife{ELockRank::LqmLife};
    std::set<SessionKey> m_setUsers QV_GUARDED_BY(m_mtxLife);
    /// Null while link detection is not running.
    std::shared_ptr<CLqmProcessMgr> m_pProcessMgr QV_GUARDED_BY(m_mtxLife);
    std::unique_ptr<LocalHttp::CListen> m_pListen QV_GUARDED_BY(m_mtxLife);
    int m_lqmListenPort QV_GUARDED_BY(m_mtxLife) = 0;

    /// Written under m_mtxLife; GetClientListenPort reads it without a lock.
    std::atomic<int> m_clientListenPort = 0;
    Guarded<LqmConfig> m_config;
    Guarded<std::string> m_strClientToServer;
    CResultDispatcher m_dispatcher;
};

} // namespace LQM_PROCESS
