#pragma once

#include "Common/Records.h"

#include <json/forwards.h>

#include <cstdint>
#include <optional>
#include <string>

namespace LQM_PROCESS
{

/// Decides which of a player's link-quality results reach its host, and in which form. Times are ticks in ms.
class CLinkResultFilter
{
public:
    struct Delivery
    {
        int kind; ///< QV_LQM_SINGLE or QV_LQM_WHOLE.
        std::string text;
    };

    /// The host has asked for the whole result. If the server is slow to send it, the last local one stands in.
    void ExpectWholeResult(int64_t now) { m_tAsked = now; }

    /// `handle` is for the log.
    std::optional<Delivery> Filter(const std::string& result, int64_t now, int handle);

    const LqmNodeStatus& LastLocalResult() const { return m_stLastLocal; }

private:
    std::optional<Delivery> FilterSingle(const Json::Value& entry, int64_t now, int handle);
    void KeepLocal(const Json::Value& entry);

    LqmNodeStatus m_stLastLocal;
    std::optional<int64_t> m_tAsked;
    std::optional<int64_t> m_tAbnormal; ///< When the local result came that holds other nodes' results back.
};

} // namespace LQM_PROCESS
