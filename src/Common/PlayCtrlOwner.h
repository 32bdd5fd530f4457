#pragma once

#include "Common/LogContext.h"

#include <string>

/// How play went where a stream's end was met. An end that a step met is the step's, whatever the host has done since.
struct EndMode
{
    bool stepping = false;
    bool backward = false;
};

/// What a play control needs of its player.
class CPlayCtrlOwner
{
public:
    virtual ~CPlayCtrlOwner() = default;

    /// Asked at every start of the decoder.
    virtual void GetLogInfo(LogContext& context) const = 0;

    /// Takes a status of the decoder, on a thread of the decoder and with no lock held.
    virtual void CallBackErrorInfo(int type, int status, int errorCode, std::string text, int streamId) = 0;
    /// The same for an end, with the mode in which the decoder met it.
    virtual void CallBackEnd(int type, int status, std::string text, int streamId, EndMode mode) = 0;
};
