#pragma once

#include "Engine/Event.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

/// An entry point that was called, with the arguments that its SDK shows.
struct CallRecord
{
    std::string name;
    std::vector<std::string> arguments;
    std::chrono::steady_clock::time_point at; ///< When it was called.
};

/// An entry point that is to fail without doing anything.
struct CallFault
{
    static constexpr int kAlways = -1;

    std::string name;
    int32_t code = 0; ///< In the SDK's own numbers.
    std::string text;
    int times = kAlways;
    std::optional<std::string> firstArgument; ///< Only calls with this first argument, such as a control code.
};

/// How tests make one SDK library misbehave, and see what was asked of it. Each library has its own, which costs
/// nothing until it is fetched. Settings hold for open sessions and later ones. Thread-safe.
class CTestControl
{
public:
    /// Lifts every setting, and forgets the calls.
    virtual void Reset() = 0;

    virtual void FailCall(const CallFault& fault) = 0;

    /// Every open takes this long. A shorter delay also frees those that wait.
    virtual void DelayConnects(std::chrono::milliseconds delay) = 0;

    /// Each session hands out so many more Data blocks, and then nothing of its stream. None is lost.
    virtual void FallSilent(size_t afterBlocks = 0) = 0;
    virtual void EndSilence() = 0;

    virtual void LeaveOutHead(bool leftOut = true) = 0;

    /// Cuts the packs into blocks of at most this size; 0 for whole packs.
    virtual void CutBlocks(size_t size) = 0;

    /// What sessions on the folder, which have no connection, say theirs is.
    virtual void NameConnection(const Connection& connection) = 0;

    // To every session that is open now.
    virtual void SendMessage(int32_t type, int32_t value = 0, const std::string& bytes = {}) = 0;
    /// The same, as an SDK may send it: without a parameter or without the session's name, as its form allows.
    virtual void SendBareMessage(int32_t type, int32_t value = 0) = 0;
    virtual void SendBlock(int32_t type, const Container::Bytes& bytes = {}) = 0;

    /// With a code, that is the failure; else the SDK's own code for a broken stream.
    virtual void BreakStreams(std::optional<int32_t> code = std::nullopt, const std::string& text = {}) = 0;

    /// The calls since the control was fetched or reset, oldest first: all, or those of one name.
    virtual std::vector<CallRecord> Calls(const std::string& name = {}) const = 0;

    /// The opens that are being delayed.
    virtual size_t PendingConnects() const = 0;

    /// The sessions that have been made and not stopped.
    virtual size_t OpenSessions() const = 0;

    /// The SDK's live handles, of every kind: logins too.
    virtual size_t OpenHandles() const = 0;

    /// The Data blocks that all sessions have handed out since the last reset.
    virtual size_t BlocksSent() const = 0;

    /// The open sessions whose stream is held: by a pause, or by a delivery that has not returned, which the host may
    /// keep for as long as it likes.
    struct Holds
    {
        size_t paused = 0;
        size_t delivering = 0;
    };
    virtual Holds HeldSessions() const = 0;

protected:
    ~CTestControl() = default;
};

} // namespace Engine

/// Every SDK library exports this. tests/SdkSupport fetches it, and can also hide an entry point from the loader.
extern "C" __attribute__((visibility("default"))) Engine::CTestControl* QuorvidSdkTestControl();
