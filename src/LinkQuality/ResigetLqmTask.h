#pragma once

#include "Base/MessageLoop.h"

#include <memory>
#include <string>

namespace LQM_PROCESS
{

class CLqmProcessMgr;

/// Sends the link tool one request. A request that fails twice is given up.
class CResigetLqmTask final : public Base::CTask
{
public:
    CResigetLqmTask(std::string request, int port, std::shared_ptr<const CLqmProcessMgr> tool);

    void Run() override;

private:
    [[nodiscard]] bool Exchange() const;

    const std::string m_strRequest;
    const std::string m_strUrl;
    const std::shared_ptr<const CLqmProcessMgr> m_pTool;
};

} // namespace LQM_PROCESS
