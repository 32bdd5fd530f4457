#pragma once

#include "Engine/TestControl.h"

#include <functional>
#include <string>
#include <vector>

/// An entry point of a CSdk with the type that its header gives it: SDK_ENTRY(sdk, LNK_DEV_Init)().
#define SDK_ENTRY(sdk, name) reinterpret_cast<decltype(&name)>((sdk).Symbol(#name))

namespace Test
{

constexpr const char* kVantorSdk = "Vantor_SDK/libVantorSDK.so";
constexpr const char* kKlsSdk = "KLSClient_SDK/libKLSClient.so";
constexpr const char* kRivletSdk = "Rivlet_SDK/libRivlet.so";
constexpr const char* kGatewaySdk = "PXG_SDK/libquellix.so";
constexpr const char* kCloudSdk = "KCV_SDK/libkcv_sdk.so";
constexpr const char* kKwomoSdk = "KWOMA_SDK/libLumanet.so";
constexpr const char* kDahuaSdk = "DaHua_SDK/libdhnetsdk.so";
constexpr const char* kMqcSdk = "MQCClient_SDK/libMQClient.so";
constexpr const char* kMulticastSdk = "Grexa_SDK/libGrexa_Client.so";

/// A source SDK, loaded as a host loads it, so that the plug-in shares it. `sdk->FailCall(...)` reaches its control,
/// which is reset at both ends of this object's life. Throws when the library cannot be loaded.
class CSdk
{
public:
    /// `path` is absolute, or lies below the built folder.
    explicit CSdk(const std::string& path);
    ~CSdk();

    CSdk(const CSdk&) = delete;
    CSdk& operator=(const CSdk&) = delete;

    Engine::CTestControl* operator->() const { return m_pControl; }

    /// Throws when there is none.
    void* Symbol(const std::string& name) const;

    /// While this object lives, the loader finds no such entry point. Call it before the plug-in loads the SDK.
    void LeaveOut(const std::string& name);

private:
    void* m_pModule;
    Engine::CTestControl* m_pControl = nullptr;
    std::vector<std::function<void()>> m_vRestorers;
};

} // namespace Test
