#pragma once

#include "Engine/Callback.h"
#include "Engine/CameraFolder.h"
#include "Runtime/Mutex.h"
#include "UrlClient/ClientSession.h"
#include "quorvid/sdk/kls.h"

namespace Kls
{

/// 0 or a KLS_ERR_ code.
[[nodiscard]] int32_t CodeOf(const Engine::Status& status);

/// A session of the KLS client. It plays the server's side too, and sends the messages that a server would.
class CSession final : public UrlClient::CClientSession
{
public:
    using CClientSession::CClientSession;

    Engine::Status SetMessageCallback(KLSMessageCallBack callback, void* user);
    Engine::Status SetDataCallback(KLSDataCallBack callback, void* user);

    Engine::Status TakeReport(std::string_view text);
    Engine::Status GetLossRate(double* rate) const;

    Engine::Status StartThumbnails(const char* url, const Engine::Account& account, std::string_view begin);
    Engine::Status GetThumbnail(Engine::PictureKind kind, std::string_view time, char* buffer, uint32_t* size) const;
    void StopThumbnails();

private:
    void Deliver(const Stream& stream, Engine::Event& event) override;
    bool TakesData() const override { return m_onData.IsSet(); }

    void Greet(const Stream& stream) const;
    void PassTestMessage(const Engine::Event& event) const;
    void Send(int32_t dataType, Container::ByteView bytes = {}) const;
    void Tell(int32_t message, const void* first, const void* second = nullptr) const;

    Engine::CCallback<KLSMessageCallBack> m_onMessage;
    Engine::CCallback<KLSDataCallBack> m_onData;

    mutable CMutex m_mtxThumbnails{ELockRank::KlsThumbnails};
    std::optional<Engine::PictureRequest> m_thumbnails QV_GUARDED_BY(m_mtxThumbnails); ///< The camera and the zone.
};

} // namespace Kls
