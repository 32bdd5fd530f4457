#include "LinkQuality/LinkResultFilter.h"

#include "Base/Json.h"
#include "Base/Log.h"
#include "LinkQuality/LinkResult.h"
#include "quorvid/link_quality.h"

namespace LQM_PROCESS
{
namespace
{

constexpr int64_t kLongestWaitForWholeMs = 4000;
constexpr int64_t kAbnormalStateMs = 5000;

} // namespace

std::optional<CLinkResultFilter::Delivery> CLinkResultFilter::Filter(const std::string& result, int64_t now, int handle)
{
    const std::optional<Json::Value> root = Base::ParseJson(result);
    if (!root)
    {
        LOG_INFO("Error json data %s", result.c_str());
        return std::nullopt;
    }
    if (m_tAsked && now - *m_tAsked > kLongestWaitForWholeMs)
    {
        m_tAsked.reset();
        LOG_DEBUG("ihandle=%d,Wait over 4s, only local data, type = 1 : Whole data:%s", handle,
                  m_stLastLocal.json.c_str());
        return Delivery{QV_LQM_WHOLE, m_stLastLocal.json};
    }
    const Json::Value& data = Base::JsonMember(*root, "data");
    if (data.isArray() || data.isNull())
    {
        m_tAsked.reset();
        LOG_DEBUG("ihandle=%d,type = 1 : Whole data :%s", handle, result.c_str());
        return Delivery{QV_LQM_WHOLE, result};
    }
    return data.isObject() ? FilterSingle(data, now, handle) : std::nullopt;
}

std::optional<CLinkResultFilter::Delivery> CLinkResultFilter::FilterSingle(const Json::Value& entry, int64_t now,
                                                                           int handle)
{
    Json::Value single;
    single["data"] = entry;
    const Delivery delivery{QV_LQM_SINGLE, Base::WriteStyledJson(single)};

    if (Base::JsonInt(entry, "nodeType") != kLocalNode)
    {
        if (m_tAbnormal && now - *m_tAbnormal <= kAbnormalStateMs)
        {
            LOG_DEBUG("ihandle=%d,media still abnormal", handle);
            return std::nullopt;
        }
        LOG_DEBUG("iHandle=%d,type = 0 : local data:%s", handle, delivery.text.c_str());
        return delivery;
    }

    KeepLocal(entry);
    if (m_stLastLocal.rtt == 0)
    {
        m_tAbnormal.reset();
        LOG_DEBUG("ihandle=%d,type = 0 : media Reset = %s", handle, delivery.text.c_str());
        return std::nullopt;
    }
    m_tAbnormal = now;
    LOG_DEBUG("ihandle=%d,type = 0 : media abnormal data:%s", handle, delivery.text.c_str());
    return delivery;
}

void CLinkResultFilter::KeepLocal(const Json::Value& entry)
{
    Json::Value whole;
    whole["data"].append(entry);
    m_stLastLocal = {.lossRate = static_cast<float>(Base::JsonNumber(entry, "lossRate").value_or(0)),
                     .rtt = Base::JsonInt(entry, "rtt").value_or(0),
                     .nodeType = kLocalNode,
                     .networkStatus = Base::JsonInt(entry, "networkStatus").value_or(0),
                     .description = Base::JsonText(entry, "description").value_or(""),
                     .json = Base::WriteStyledJson(whole)};
}

} // namespace LQM_PROCESS
