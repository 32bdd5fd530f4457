#pragma once

// The frame around every exported function, which writes its entry line, makes its own checks, and then says only
// which method of the player it calls.

#include "Base/Log.h"
#include "Exports/HandleManager.h"
#include "PlayerCore/PlayerManager.h"
#include "quorvid/quorvid.h"

#include "Runtime/Thread.h"

#include <type_traits>

namespace QuorvidPluginManager
{

/// How most rejection lines end, after the call's name.
inline constexpr char kParamsError[] = "params error.";

/// For a catch block.
void LogEscapedException();

/// Runs `call` and lets no exception reach the host: the answer is then `failed`. A host that ends its thread inside
/// a callback of the call is let do so.
template <typename Call, typename Result = int>
Result WithoutThrowing(Call call, Result failed = QV_ERR_NO_RESOURCES)
{
    try
    {
        return call();
    }
    catch (...)
    {
        if (XRT_IsThreadEnding())
        {
            throw;
        }
        LogEscapedException();
        return failed;
    }
}

/// Runs `call` with the handle's player, which stays alive meanwhile. Answers the call's result code (QV_OK if it has
/// no result), or that of the failed lookup.
template <typename Call>
[[nodiscard]] int WithPlayer(int handle, Call call)
{
    return WithoutThrowing([&]() -> int {
        const CPlayerLease player = CHandleManager::GetPlayerManager(handle);
        if (!player)
        {
            return player.Failure();
        }
        if constexpr (std::is_void_v<decltype(call(*player))>)
        {
            call(*player);
            return QV_OK;
        }
        else
        {
            return call(*player);
        }
    });
}

/// The same for a call that answers `noValue`, of the export's own result type, when there is no player.
template <typename Value, typename Call>
Value WithPlayerOr(Value noValue, int handle, Call call)
{
    return WithoutThrowing(
        [&] {
            const CPlayerLease player = CHandleManager::GetPlayerManager(handle);
            return player ? static_cast<Value>(call(*player)) : noValue;
        },
        noValue);
}

/// WithPlayer for an export that refuses a negative handle first, and then bad arguments, before it looks for the
/// player.
template <typename Call>
[[nodiscard]] int WithPlayerIf(bool argumentsAreGood, int handle, Call call)
{
    if (handle < 0)
    {
        return QV_ERR_INVALID_HANDLE;
    }
    return argumentsAreGood ? WithPlayer(handle, call) : QV_ERR_PARAMS;
}

/// Writes the entry line and the rejection line of a call whose record is null, and answers its code.
[[nodiscard]] int RefuseNullRecord(const char* call, int handle);

/// Any pointer, also to a function, as "%p" takes it.
template <typename Pointer>
const void* Address(Pointer pointer)
{
    return reinterpret_cast<const void*>(pointer);
}

/// Writes a path to the host's buffer, without a terminating zero. One that does not fit leaves the buffer as it was,
/// and is QV_ERR_BUFFER_TOO_SMALL.
[[nodiscard]] int HandBackPath(const std::string& path, char* buffer, int size);

/// Whether a time text has one of the two ISO 8601 shapes, "20161010T010000" with at most "Z" more, or
/// "2016-10-10T01:00:00.000+08:00", and names an instant (Base::TimeUtil::NamesInstant).
bool IsTimeText(const char (&text)[QV_TIME_SIZE]);

/// Whether a time record names an instant, as UTC, or is all zero: no time.
bool IsTimeRecord(const QVTime& time);
/// The same, but a day before 1970 counts too.
bool IsDayRecord(const QVTime& time);

/// Writes the rejection line for a time text, and answers its code.
[[nodiscard]] int RefuseTimeText(const char* call, int handle, const std::string& text,
                                 const char* words = kParamsError);

/// IsTimeText, with the rejection line when it is not.
[[nodiscard]] bool AcceptTimeText(const char* call, int handle, const char (&text)[QV_TIME_SIZE],
                                  const char* words = kParamsError);

/// A host's text, as far as its length says.
std::string TextWithin(const char* text, int length);

/// The URL of a seek, alone or in a group: a player keeps at most a buffer's worth of it, and reads none whose length
/// is negative.
std::string SeekUrlOf(const SeekTimeParam& seek);

// Records as the entry lines give them.
std::string TimeForLog(const QVTime& time);
std::string ChangeForLog(const ChangeParamV20& change);
std::string FetchForLog(const GetPictureParamV20& fetch);

} // namespace QuorvidPluginManager
