#include "PlayerCore/SdkRegistry.h"

#include "Base/Library.h"
#include "Base/Log.h"
#include "Base/StringUtil.h"
#include "Common/CallScope.h"
#include "Common/SdkEntryPoints.h"
#include "PlayerCore/PortRanges.h"
#include "Runtime/Module.h"
#include "Runtime/Mutex.h"
#include "quorvid/types.h"

#include <algorithm>

namespace QuorvidPluginManager
{
namespace
{

using namespace SdkEntryPoints;

/// Where a library lies, below the plug-in's folder.
struct SdkFile
{
    CSdkLibrary& library;
    const char* loader; ///< Its name in the log.
    const char* folder;
    const char* soname;
};

constexpr SdkFile kKls{Kls, "LoadKlsClient", "/KLSClient_SDK/", "libKLSClient.so"};
constexpr SdkFile kVantor{Vantor, "LoadVantor_SDK", "/Vantor_SDK/", "libVantorSDK.so"};
constexpr SdkFile kDahua{Dahua, "LoadDaHuaSDK", "/DaHua_SDK/", "libdhnetsdk.so"};
constexpr SdkFile kKasmorph{Kasmorph, "LoadKasmorph", "/", "libKasmorph.so"};
constexpr SdkFile kRivlet{Rivlet, "LoadRivlet", "/Rivlet_SDK/", "libRivlet.so"};
constexpr SdkFile kKwomo{Kwomo, "LoadKWOMA_SDK", "/KWOMA_SDK/", "libLumanet.so"};
constexpr SdkFile kKcv{Kcv, "LoadKCV_SDK", "/KCV_SDK/", "libkcv_sdk.so"};
constexpr SdkFile kGrexa{Grexa, "LoadGrexa_SDK", "/Grexa_SDK/", "libGrexa_Client.so"};
constexpr SdkFile kPxg{Pxg, "LoadPXG_SDK", "/PXG_SDK/", "libquellix.so"};
constexpr SdkFile kMqc{Mqc, "LoadMQC_SDK", "/MQCClient_SDK/", "libMQClient.so"};

/// A library that the host has loaded already is shared with it: that is how the host's logins reach the plug-in.
bool Load(const SdkFile& sdk)
{
    if (sdk.library.IsLoaded())
    {
        return true;
    }
    std::string path = XRT_FindLoadedDSo(sdk.soname);
    if (path.empty())
    {
        path = Base::GetLibraryPath() + sdk.folder + sdk.soname;
    }
    if (!sdk.library.Load(path.c_str()))
    {
        LOG_INFO("%s ERR %s, path=%s", sdk.loader, XRT_GetDsoError().c_str(), path.c_str());
        return false;
    }
    return true;
}

int Fail(const SdkFile& sdk, int code)
{
    LOG_WARN(code, "%s is Fails", sdk.loader);
    return code;
}

template <typename Entry>
bool Succeeds(const Entry& entry)
{
    return entry && entry() == 0;
}

int StartKls(const CPortRanges& ports)
{
    if (!Load(kKls))
    {
        Fail(kKls, QV_ERR_KLS_LOAD);
        return QV_OK;
    }
    ports.SetKlsPortRange();
    if (!Kls.KLSClient_InitLibEx)
    {
        LOG_INFO("KLSClient_InitLibEx failed. KLSClient_InitLibEx is NULL.");
        return QV_OK;
    }
    const int result = Kls.KLSClient_InitLibEx(0);
    if (result != 0)
    {
        LOG_WARN(QV_ERR_KLS_INIT, "KLSClient_InitLibEx is Fails");
        return result;
    }
    LOG_INFO("KLSClient_InitLibEx success.");
    return QV_OK;
}

void StartVantor(const CPortRanges& ports)
{
    if (!Load(kVantor))
    {
        Fail(kVantor, QV_ERR_DEVICE_SDK_LOAD);
        return;
    }
    if (Vantor.LNK_DEV_Init && Vantor.LNK_DEV_Init())
    {
        LOG_INFO("LNK_DEV_Init success.");
    }
    else
    {
        LOG_WARN(QV_ERR_SDK_ENTRY_MISSING, "LNK_DEV_Init is Fails");
    }
    ports.SetVantorPortRange();
}

int StartDahua()
{
    if (!Dahua.CLIENT_Init)
    {
        LOG_WARN(QV_ERR_SDK_ENTRY_MISSING, "DaHuaSDK_Init is NULL.");
        return QV_ERR_SDK_ENTRY_MISSING;
    }
    if (Dahua.CLIENT_Init(nullptr, 0))
    {
        return QV_OK;
    }
    const uint32_t error = Dahua.CLIENT_GetLastError ? Dahua.CLIENT_GetLastError() & ~CLIENT_ERROR_FLAG : 0;
    const int result = error != 0 ? static_cast<int>(error) : QV_ERR_SDK_ENTRY_MISSING;
    LOG_WARN(result, "DaHuaSDK_Init is failed.");
    return result;
}

/// An SDK that is started by the first stream that needs it.
struct OnDemandSdk
{
    int streamMode;
    const SdkFile& file;
    int loadFailure;
    int (*start)(); ///< Answers a result code.
    const char* successText;
    bool started = false;
};

CMutex g_mtxSdks{ELockRank::Sdks}; ///< Guards the libraries' modules, and the started flags.
std::atomic<bool> g_bKwomoStarted = false;
OnDemandSdk g_onDemand[] = {
    {QV_MODE_CLOUD, kKcv, QV_ERR_SDK_ENTRY_MISSING,
     [] { return Succeeds(Kcv.KCV_SDK_Init) ? QV_OK : QV_ERR_SDK_ENTRY_MISSING; }, "CloudKCV_SDK_Init success."},
    {QV_MODE_MULTICAST, kGrexa, QV_ERR_SDK_ENTRY_MISSING,
     [] { return Succeeds(Grexa.MultiCast_Init) ? QV_OK : QV_ERR_SDK_ENTRY_MISSING; }, "MCMultiCast_Init success."},
    {QV_MODE_RIVLET, kRivlet, QV_ERR_CLIENT_UNAVAILABLE,
     [] { return Succeeds(Rivlet.Rivlet_InitLib) ? QV_OK : QV_ERR_CLIENT_UNAVAILABLE; }, "Rivlet4X_InitLib success."},
    {QV_MODE_MQC, kMqc, QV_ERR_SDK_ENTRY_MISSING, [] { return QV_OK; }, "LoadMQC_SDK success."},
    {QV_MODE_DAHUA, kDahua, QV_ERR_SDK_ENTRY_MISSING, StartDahua, "DaHuaSDK_Init success."},
};

void LogEnd(const char* call, bool succeeded)
{
    LOG_INFO("%s is %s!", call, succeeded ? "success" : "Fails");
}

void FinaliseSdks()
{
    LOG_INFO("KLSClient_FiniLib start!");
    if (Kls.KLSClient_FiniLib)
    {
        LogEnd("KLSClient_FiniLib", Kls.KLSClient_FiniLib() == 0);
    }
    LOG_INFO("KLSClient_FiniLib end!");
    if (Vantor.LNK_DEV_Cleanup)
    {
        LogEnd("NetSDKManager::LNK_DEV_Cleanup", Vantor.LNK_DEV_Cleanup());
    }
    if (Dahua.CLIENT_Cleanup)
    {
        Dahua.CLIENT_Cleanup();
        LogEnd("DaHuaSDK_Cleanup", true);
    }
    if (Rivlet.Rivlet_FiniLib)
    {
        LogEnd("Rivlet4X_FiniLib", Rivlet.Rivlet_FiniLib() == 0);
    }
    if (Grexa.MultiCast_Fini)
    {
        Grexa.MultiCast_Fini();
    }
    if (Kcv.KCV_SDK_Deinit)
    {
        Kcv.KCV_SDK_Deinit();
    }
}

int StartKwomo(const char* authAddress, const char* platformAddress, const char* appId)
{
    constexpr int kConfigOption = 15;

    if (!Load(kKwomo) || !Kwomo.LumaSDK_InitLib)
    {
        return Fail(kKwomo, QV_ERR_KWOMO_NOT_LOADED);
    }
    LOG_INFO("LoadKWOMA_SDK success.");
    if (authAddress == nullptr || platformAddress == nullptr)
    {
        LOG_WARN(QV_ERR_PARAMS, "InitEnv_Kwomo, szAuthAddr == null || szPlatform == null.");
        return QV_ERR_PARAMS;
    }
    if (Kwomo.LumaSDK_SetConfigInfo)
    {
        Kwomo.LumaSDK_SetConfigInfo(kConfigOption, 1);
    }
    if (Kwomo.LumaSDK_InitLib(authAddress, platformAddress, appId, 0) != 0)
    {
        LOG_WARN(QV_ERR_KWOMO_NOT_LOADED,
                 "[szAuthAddr=%s, szPlatform=%s, szAppId length=%zu] LumaSDK_InitLib is Fails.", authAddress,
                 platformAddress, strlen(Base::TextOrEmpty(appId)));
        return QV_ERR_KWOMO_NOT_LOADED;
    }
    g_bKwomoStarted = true;
    return QV_OK;
}

void UpdateKwomo(const CEntryPoint<int32_t(const char*)>& setter, const char* name, const char* text)
{
    if (!setter || text == nullptr)
    {
        LOG_WARN("InitEnv_Kwomo, %s == null", name);
    }
    else if (setter(text) != 0)
    {
        LOG_WARN("InitEnv_Kwomo, %s is Fails", setter.Name());
    }
}

} // namespace

int StartEnvironmentSdks(const CPortRanges& ports)
{
    const CScopedLock lock(g_mtxSdks);
    const int result = StartKls(ports);
    StartVantor(ports);
    if (!Load(kKasmorph))
    {
        Fail(kKasmorph, QV_ERR_DEVICE_SDK_LOAD);
    }
    return result;
}

void EndEnvironmentSdks()
{
    const CScopedLock lock(g_mtxSdks);
    for (OnDemandSdk& sdk : g_onDemand)
    {
        sdk.started = false;
    }
    FinaliseSdks();
    // The MQC client has no call that ends it, so it stays loaded.
    for (const SdkFile& sdk : {kKls, kVantor, kDahua, kKasmorph, kRivlet, kGrexa, kKcv})
    {
        sdk.library.Unload();
    }
}

int InitEnvDLL(int streamMode)
{
    const CScopedLock lock(g_mtxSdks);
    OnDemandSdk* sdk = std::ranges::find(g_onDemand, streamMode, &OnDemandSdk::streamMode);
    if (sdk == std::end(g_onDemand) || sdk->started)
    {
        return QV_OK;
    }
    if (const int result = Load(sdk->file) ? sdk->start() : sdk->loadFailure; result != QV_OK)
    {
        return Fail(sdk->file, result);
    }
    sdk->started = true;
    LOG_INFO("%s", sdk->successText);
    return QV_OK;
}

int LoadPXG_SDK()
{
    const CScopedLock lock(g_mtxSdks);
    return Load(kPxg) ? QV_OK : Fail(kPxg, QV_ERR_SDK_ENTRY_MISSING);
}

int InitEnv_Kwomo(const char* authAddress, const char* platformAddress, const char* appId)
{
    LOG_INFO("InitEnv_Kwomo Begin");
    const CScopedLock lock(g_mtxSdks);
    if (!g_bKwomoStarted)
    {
        return StartKwomo(authAddress, platformAddress, appId);
    }
    UpdateKwomo(Kwomo.LumaSDK_SetAuthAddr, "szAuthAddr", authAddress);
    UpdateKwomo(Kwomo.LumaSDK_SetPlatformAddr, "szPlatform", platformAddress);
    UpdateKwomo(Kwomo.LumaSDK_SetAccessToken, "szAppId", appId);
    return QV_OK;
}

int UnInitEnv_Kwomo()
{
    // The end waits for the SDK's streams, whose callbacks may be waiting for this one.
    if (CHostCallScope::IsInside())
    {
        LOG_WARN(QV_ERR_UNSUPPORTED, "UnInitEnv_Kwomo is refused inside a callback.");
        return QV_ERR_UNSUPPORTED;
    }
    const CScopedLock lock(g_mtxSdks);
    if (!g_bKwomoStarted || !Kwomo.LumaSDK_FiniLib)
    {
        return QV_ERR_NOT_INITIALISED;
    }
    if (Kwomo.LumaSDK_FiniLib() != 0)
    {
        LOG_WARN(QV_ERR_KWOMO_RELEASE, "[ ErrorCode=%d,ErrorDesc=%s] UnInitEnv_Kwomo fail!",
                 Kwomo.LumaSDK_GetLastErrorCode ? Kwomo.LumaSDK_GetLastErrorCode() : 0,
                 Base::TextOrEmpty(Kwomo.LumaSDK_GetLastErrorDesc ? Kwomo.LumaSDK_GetLastErrorDesc() : nullptr));
        return QV_ERR_KWOMO_RELEASE;
    }
    g_bKwomoStarted = false;
    Kwomo.Unload();
    return QV_OK;
}

bool IsKwomoStarted()
{
    return g_bKwomoStarted;
}

} // namespace QuorvidPluginManager
