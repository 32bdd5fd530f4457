// The way of link-quality results to the host, and the end of the player's link session.

#include "PlayerCore/PlayerManager.h"

#include "Base/Json.h"
#include "Base/VpConfig.h"
#include "Common/CallScope.h"
#include "LinkQuality/LinkResult.h"
#include "LinkQuality/LqmDataMgr.h"
#include "LinkQuality/MediaClusterCommon.h"
#include "Runtime/Mutex.h"

#include <cinttypes>

namespace QuorvidPluginManager
{

using LQM_PROCESS::CLqmDataMgr;

// Only a change from a callback to none ends the link session. Replacing one function by another
// leaves it running, and clearing twice does nothing the second time.
int CPlayerManager::SetLQMDataCallBack(QVLQMDataFunc function, void* user)
{
    const std::optional<bool> wasSet = ReplaceLqmCallBack({function, user});
    if (!wasSet)
    {
        return RefuseChange(__func__);
    }
    if (function == nullptr && *wasSet)
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d] SetLQMDataCallBack is called!", Handle());
        StopLinkSession();
    }
    return QV_OK;
}

int CPlayerManager::GetLQMData()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] GetLQMData start ", Handle());
    // CallBackLqmInfo marks its thread with this same mutex address while it delivers, so a host
    // that calls from inside its link callback is refused here.
    if (CCallScope::IsInside(&m_mtxLinkQuality))
    {
        return QV_ERR_UNSUPPORTED;
    }
    // QV_OK here does not mean that a result will come: nothing is sent to the server.
    if (CLqmDataMgr::instance().GetLqmCheck() == 0)
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d] please set brux config ", Handle());
        return QV_OK;
    }
    // The wait begins first, or an answer that is quick would leave it behind.
    const int64_t now = XRT_GetTimeTick64();
    // The time is from the same clock that FilterLqmInfo passes to the filter, so the two can be
    // compared.
    m_linkResults.Update([now](auto& results) { results.ExpectWholeResult(now); });
    SendToServer("nAllNodeLqmReport:1");
    LOG_INFO(m_stLogInfo, "[ihandle=%d] GetLQMData called time = %" PRId64, Handle(), now);
    return QV_OK;
}

// Delivers one result in two stages: FilterLqmInfo decides under the link-quality lock what to
// send, and the host is called after that lock is released. The callback is entered only then, so
// one that was cleared in between is not called.
void CPlayerManager::CallBackLqmInfo(const std::string& result)
{
    // A stop waits for this delivery.
    const CCallbackScope noStop(m_control);
    const CCallScope delivering(&m_mtxLinkQuality);
    const auto delivery = FilterLqmInfo(result);
    if (const auto host = m_lqmCallBack.Enter(); host && delivery)
    {
        host(m_msgCallBack.Load().handle, delivery->kind, delivery->text.c_str(),
             static_cast<int>(delivery->text.size()), host->user);
    }
}

std::optional<LQM_PROCESS::CLinkResultFilter::Delivery> CPlayerManager::FilterLqmInfo(const std::string& result)
{
    const CScopedLock lock(m_mtxLinkQuality);
    if (CVpConfig::m_iIsqualityAnalys != 0)
    {
        // Sampling comes before the test for a callback, so play quality is measured even when the
        // host has not asked for link data.
        SamplePlayExperience(result);
    }
    if (m_lqmCallBack.Load().function == nullptr)
    {
        return std::nullopt;
    }
    // The filter sees a result only when a callback is set. Those that arrive without one leave
    // its state as it was.
    return m_linkResults.Update([&](auto& results) { return results.Filter(result, XRT_GetTimeTick64(), Handle()); });
}

// Runs with m_mtxLinkQuality held by FilterLqmInfo. It uses the local node's entry alone, and a
// result without one adds no sample.
void CPlayerManager::SamplePlayExperience(const std::string& result)
{
    LOG_DEBUG(m_stLogInfo, "[lqmdata=%s]CPlayerManager::CallBackLqmInfo called.", result.c_str());
    const Json::Value root = Base::ParseJson(result).value_or(Json::Value());
    // `entry` may refer into `root`, which therefore has to stay alive to the end of the method.
    const Json::Value& entry = LQM_PROCESS::FindLocalEntry(root);
    if (entry.isNull())
    {
        LOG_WARN(m_stLogInfo, "[lqmdata=%s]CPlayerManager::CallBackLqmInfo failed.", result.c_str());
        return;
    }
    LOG_DEBUG(m_stLogInfo, "CPlayerManager::CallBackLqmInfo called.tmp[nodeType].asInt() == 1");
    const auto hardware = LQM_PROCESS::CMediaClusterCommon::instance().GetHardwareInfo();
    m_playQuality.Update([&](auto& quality) { quality.AddSample(entry, hardware, m_fStreamRate, XRT_TimeNow()); });

    const int status = Base::JsonInt(entry, "networkStatus").value_or(0);
    LOG_DEBUG(m_stLogInfo, "[tmp[networkStatus].asInt()=%d]CPlayerManager::CallBackLqmInfo called.", status);
    // Every sample with a bad network sends a report of its own, so three bad results in a row
    // send three.
    if (status == LQM_PROCESS::kNetworkBad)
    {
        SendLinkDecodeInfo(R"({"type":"qualityinfo"})", true);
        LOG_DEBUG(m_stLogInfo, "lqmdata=%s", result.c_str());
    }
}

// Swaps the callback first and then clears the results, so that the new callback does not inherit
// what was gathered for the old one. The lock keeps the clearing from falling into the middle of a
// FilterLqmInfo. A refused change leaves the results alone.
std::optional<bool> CPlayerManager::ReplaceLqmCallBack(const HostCallback<QVLQMDataFunc>& callback)
{
    const auto replaced = m_lqmCallBack.Replace(callback);
    if (!replaced)
    {
        return std::nullopt;
    }
    const CScopedLock lock(m_mtxLinkQuality);
    m_linkResults.Store({});
    return replaced->function != nullptr;
}

void CPlayerManager::StopLinkSession()
{
    // Exchange takes the request that OnLinkInfo stored and leaves an empty one in a single step,
    // so the same request is not stopped twice.
    CLqmDataMgr::instance().StopLqmReport(m_strLqmRequest.Exchange({}), m_uSessionKey);
    // Emptied after the stop, since a result delivered until then could still add a sample.
    m_playQuality.Store({});
}

void CPlayerManager::EndLinkDetection()
{
    // The session's reports are stopped while its key is still registered, and only then does the
    // key leave.
    StopLinkSession();
    CLqmDataMgr::instance().Leave(m_uSessionKey);
}

void CPlayerManager::EndLinkReports()
{
    // A refusal is ignored, because the session must end either way.
    static_cast<void>(ReplaceLqmCallBack({}));
    EndLinkDetection();
}

} // namespace QuorvidPluginManager
