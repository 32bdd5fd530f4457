#pragma once

#include <string>

/// How the link-quality manager reaches a player.
class CLqmReceiver
{
public:
    /// One result, as JSON, on the manager's dispatch thread and with no lock of the manager held.
    virtual void CallBackLqmInfo(const std::string& result) = 0;

protected:
    ~CLqmReceiver() = default;
};
