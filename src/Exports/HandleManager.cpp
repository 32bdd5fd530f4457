#include "Exports/HandleManager.h"

#include "Base/Library.h"
#include "Base/MessageLoop.h"
#include "Base/VpConfig.h"
#include "Common/CallScope.h"
#include "Common/TotalStreamRate.h"
#include "PlayerCore/Environment.h"
#include "PlayerCore/PlayerManager.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"
#include "quorvid/environment.h"

#include <algorithm>

namespace QuorvidPluginManager
{
namespace
{

using namespace std::chrono_literals;

constexpr auto kDestroyPeriod = 200ms;
constexpr auto kReleasePeriod = 5ms;
constexpr auto kRestartPollPeriod = 100ms;

constexpr int kLastVersion = 4;
constexpr int kVersionTakenAsLast = 2;
constexpr int kVersionWithoutRestart = 3;

struct HandleTable
{
    std::array<CHandleSlot, QV_MAX_HANDLES> slots; ///< Handle 1 comes first.
    std::atomic<bool> isInit = false;

    CMutex environmentMutex{ELockRank::Environment}; ///< One start or release at a time.
    CMutex createMutex{ELockRank::HandleSlots};      ///< Guards the filling of slots.
    bool isReleasing QV_GUARDED_BY(createMutex) = false;

    CBackgroundTask destroyThread{"qv-destroy"};
    CBackgroundTask restartWatchers[2]{CBackgroundTask("qv-restart-zvx"), CBackgroundTask("qv-restart-dh")};
    Base::CMessageLoopBase messages{"qv-messages"};

    int HandleOf(const CHandleSlot& slot) const { return static_cast<int>(&slot - slots.data()) + 1; }
};

HandleTable& Table()
{
    return Base::singleton<HandleTable>::instance();
}

/// Calls `visit` with each player, which stays alive meanwhile, and its slot. No lock is held.
template <typename Visit>
void ForEachPlayer(Visit visit)
{
    for (CHandleSlot& slot : Table().slots)
    {
        if (const CPlayerLease player{slot})
        {
            visit(*player, slot);
        }
    }
}

void AddNeedDestoryHandle(CHandleSlot& slot)
{
    if (slot.Mark())
    {
        LOG_INFO("[iHandle=%d]AddNeedDestoryHandle called.", Table().HandleOf(slot));
    }
}

/// Deletes the marked players that no call is using. Answers whether any marked one is left.
bool DestroyMarkedPlayers()
{
    bool anyLeft = false;
    for (CHandleSlot& slot : Table().slots)
    {
        if (!slot.IsMarked())
        {
            continue;
        }
        std::unique_ptr<CPlayerManager> player = slot.TryClose();
        if (player == nullptr)
        {
            anyLeft = true;
            continue;
        }
        try
        {
            player->SetHandleMsgInfoCallBack(nullptr);
            player->CloseAll();
        }
        catch (...)
        {
            if (XRT_IsThreadEnding())
            {
                // The host has ended this thread inside a callback of the close, which whoever deletes next makes
                // again.
                slot.GiveBack(std::move(player));
            }
            throw;
        }
        player.reset();
        slot.Free();
        LOG_INFO("[iHandle=%d]CHandleManager::DelHandle succ.", Table().HandleOf(slot));
    }
    return anyLeft;
}

/// Waits for the calls that use the marked players, and deletes them all.
void DestroyAllMarkedPlayers()
{
    while (DestroyMarkedPlayers())
    {
        std::this_thread::sleep_for(kReleasePeriod);
    }
}

void WaitDestroyFun(const CCancelToken& release)
{
    LOG_INFO("CHandleManager::WaitDestroyFun called.");
    while (release.Sleep(kDestroyPeriod))
    {
        DestroyMarkedPlayers();
    }
    LOG_INFO("CHandleManager::WaitDestroyFun will finish.");
    DestroyAllMarkedPlayers();
    LOG_INFO("CHandleManager::WaitDestroyFun end.");
}

void StopHandlesOfDeviceType(int deviceType)
{
    ForEachPlayer([deviceType](CPlayerManager& player, const CHandleSlot& slot) {
        if (player.GetDeviceType() == deviceType)
        {
            player.DelPlayStreamBase();
            LOG_DEBUG("[iHandle:%d] StopHandle is End.", Table().HandleOf(slot));
        }
    });
}

void HandleManageRestartDecodeProcess(int deviceType, const CCancelToken& release)
{
    LOG_INFO("[type=%d]CHandleManager::HandleManageRestartDecodeProcess called.", deviceType);
    while (release.Sleep(kRestartPollPeriod))
    {
        if (CEnvironment::Instance().RestartDecodeProcess(deviceType))
        {
            LOG_INFO("[type=%d]restart handle called.", deviceType);
            StopHandlesOfDeviceType(deviceType);
        }
    }
    LOG_INFO("[type=%d]CHandleManager::HandleManageRestartDecodeProcess end.", deviceType);
}

/// The restart watchers find out about a decode process by themselves, so its states are only put on record.
int QueueHandleMessage(int handle, int status, int type, int errorCode, const char* text, int textLength,
                       int deviceType)
{
    // A status that a stopped loop refuses is lost: it was only for the record.
    static_cast<void>(Table().messages.PostTask([=, message = std::string(text, textLength)] {
        LOG_DEBUG(errorCode, "[iHandle=%d,status=%d,type=%d,DeviceType=%d] %s", handle, status, type, deviceType,
                  message.c_str());
    }));
    return 0;
}

int GetTotalStreamRate()
{
    int total = 0;
    ForEachPlayer([&total](const CPlayerManager& player, const CHandleSlot&) {
        total += static_cast<int>(player.GetStreamRate());
    });
    return total;
}

void SetReleasing(bool releasing)
{
    const CScopedLock lock(Table().createMutex);
    Table().isReleasing = releasing;
}

bool IsRunning()
{
    const CScopedLock lock(Table().createMutex);
    return Table().isInit && !Table().isReleasing;
}

/// A release waits for every callback, so inside one neither it nor a start that would wait for it can be had.
int RefuseInsideCallback(const char* call)
{
    LOG_WARN(QV_ERR_UNSUPPORTED, "CHandleManager::%s is refused inside a callback.", call);
    return QV_ERR_UNSUPPORTED;
}

} // namespace

int CHandleManager::InitEnv(int version)
{
    LOG_INFO("[iVersion=%d]CHandleManager::InitEnv called.", version);
    if (CHostCallScope::IsInside())
    {
        return IsRunning() ? QV_OK : RefuseInsideCallback("InitEnv");
    }
    HandleTable& table = Table();
    const CScopedLock lock(table.environmentMutex);
    if (table.isInit)
    {
        LOG_INFO("CHandleManager::InitEnv end.");
        return QV_OK;
    }
    if (version < 0 || version > kLastVersion)
    {
        LOG_INFO("CHandleManager::InitEnv end. ERR_PARAMS_ERROR.");
        return QV_ERR_PARAMS;
    }
    if (!table.destroyThread.Start(WaitDestroyFun))
    {
        return QV_ERR_NO_RESOURCES;
    }

    const std::string& folder = Base::GetLibraryPath();
    LOG_INFO("ConfigPath:%s", folder.c_str());
    CVpConfig::ReadConfigFile(folder);
    CVpConfig::WriteStreamOrLogCreateThread(folder);
    // Without a thread the loop never runs, and every later status is dropped silently.
    static_cast<void>(table.messages.Start());
    g_getTotalStreamRate = GetTotalStreamRate;

    const int result = CEnvironment::Instance().InitEnv(version == kVersionTakenAsLast ? kLastVersion : version);
    SetReleasing(false);
    table.isInit = true;

    if (CVpConfig::m_iReStartDpIsOpen == 1 && version != kVersionWithoutRestart)
    {
        for (const int deviceType : {QVDeviceType_Zvx, QVDeviceType_Dahua})
        {
            // Without a thread, that decode process is not watched.
            static_cast<void>(
                table.restartWatchers[deviceType].Start(std::bind_front(HandleManageRestartDecodeProcess, deviceType)));
        }
    }
    LOG_INFO("CHandleManager::InitEnv end.");
    return result;
}

int CHandleManager::UnInitEnv()
{
    LOG_INFO("CHandleManager::UnInitEnv is called.");
    if (CHostCallScope::IsInside())
    {
        return RefuseInsideCallback("UnInitEnv");
    }
    HandleTable& table = Table();
    const CScopedLock lock(table.environmentMutex);
    if (!table.isInit)
    {
        LOG_INFO("CHandleManager::UnInitEnv is end. m_bIsInit is false.");
        return QV_OK;
    }

    SetReleasing(true);
    CVpConfig::WriteStreamOrLogDelThread();
    ForEachPlayer([](const CPlayerManager&, CHandleSlot& slot) { AddNeedDestoryHandle(slot); });
    table.destroyThread.Join();
    DestroyAllMarkedPlayers(); // Those left by a destroy thread that the host has ended.
    for (CBackgroundTask& watcher : table.restartWatchers)
    {
        watcher.Join();
    }
    table.messages.Stop();

    CEnvironment::Instance().UnInitEnv();
    table.isInit = false;
    LOG_INFO("CHandleManager::UnInitEnv is end.");
    return QV_OK;
}

int CHandleManager::CreateHandle(int& handle, int playType)
{
    HandleTable& table = Table();
    const CScopedLock lock(table.createMutex);
    if (!table.isInit || table.isReleasing)
    {
        return QV_ERR_NOT_INITIALISED;
    }
    if (playType != QV_PLAY_LIVE && playType != QV_PLAY_BACK)
    {
        return QV_ERR_PARAMS;
    }
    const auto slot = std::ranges::find_if(table.slots, &CHandleSlot::IsFree);
    if (slot == table.slots.end())
    {
        return QV_ERR_NO_RESOURCES;
    }

    handle = table.HandleOf(*slot);
    auto player = std::make_unique<CPlayerManager>(playType, handle);
    player->SetHandleMsgInfoCallBack(QueueHandleMessage);
    slot->Open(std::move(player));
    return QV_OK;
}

int CHandleManager::DestroyHandle(int handle)
{
    const CPlayerLease player = GetPlayerManager(handle);
    if (!player)
    {
        return player.Failure();
    }
    player->BeginClose();
    AddNeedDestoryHandle(Table().slots[handle - 1]);
    return QV_OK;
}

CPlayerLease CHandleManager::GetPlayerManager(int handle)
{
    HandleTable& table = Table();
    if (!table.isInit)
    {
        return CPlayerLease(QV_ERR_NOT_INITIALISED);
    }
    if (handle < 1 || handle > QV_MAX_HANDLES)
    {
        return CPlayerLease(QV_ERR_INVALID_HANDLE);
    }
    return CPlayerLease(table.slots[handle - 1]);
}

} // namespace QuorvidPluginManager
