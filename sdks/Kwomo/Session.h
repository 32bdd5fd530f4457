#pragma once

#include "Engine/Callback.h"
#include "Engine/Session.h"
#include "quorvid/sdk/kwomo.h"

namespace Kwomo
{

/// The SDK's code for how a call ended.
[[nodiscard]] int32_t CodeOf(const Engine::Status& status);

/// A range of a camera's recording, as the caller wrote it. A null text is none.
struct Range
{
    std::string camera;
    const char* begin = nullptr;
    const char* end = nullptr;
};

/// One session of the SDK: its callbacks, and the one stream that it plays. Thread-safe.
class CSession
{
public:
    CSession(std::string name, LumaSDK_MsgCallBack callback, void* user);

    void SetDataCallBack(LumaSDK_DataCallBack callback, void* user);
    Engine::Status StartLive(const std::string& camera);
    Engine::Status StartPlayBack(const Range& range);
    Engine::Status Seek(const char* begin, const char* end);

    /// Answers by a message. With an `access` that has failed, that is the answer.
    Engine::Status Search(const Range& range, const Engine::Status& access);

    Engine::CSession& Stream() const { return *m_pStream; }

private:
    /// What the stream's thread needs, which may outlive the session.
    struct Listener
    {
        std::string name;
        Engine::CCallback<LumaSDK_MsgCallBack> onMessage;
        Engine::CCallback<LumaSDK_DataCallBack> onData;

        void Hear(Engine::Event& event) const;
        void Tell(uint32_t type, const Engine::Status& status) const;
    };

    const std::shared_ptr<Listener> m_pListener;
    const std::shared_ptr<Engine::CSession> m_pStream;
};

} // namespace Kwomo
