#pragma once

#include "Common/LogContext.h"

#include <string>

/// What a play control needs of its player.
class CPlayCtrlOwner
{
public:
    virtual ~CPlayCtrlOwner() = default;

    /// Asked at every start of the decoder.
    virtual void GetLogInfo(LogContext& context) const = 0;

    /// Takes a status of the decoder, on a thread of the decoder and with no lock held.
    virtual void CallBackErrorInfo(int type, int status, int errorCode, std::string text, int streamId) = 0;
};
