#pragma once

#include "Common/Guarded.h"
#include "Common/KwomoSession.h"
#include "Runtime/Event.h"
#include "StreamPlayback/TakeStreamBaseImpl.h"

namespace PlaybackLogical
{

/// A recording in the Kwomo consumer cloud, forward only. The range is searched first, unless the host has brought
/// the record that a search would find.
class CTakeStreamFromKwomoImpl final : public CTakeStreamBaseImpl
{
public:
    explicit CTakeStreamFromKwomoImpl(const KwomoTakeStreamParam& param);

    /// These two change the speed later, on the clean-up loop, and nothing else.
    [[nodiscard]] int SetTakeStreamSpeed(int speed, bool sync) override;
    [[nodiscard]] int ChangeMode(ChangeParam& change) override;

    [[nodiscard]] bool PauseTakeStream(bool pause, bool sync) override;

    /// Only keeps the type, for the next change of speed.
    [[nodiscard]] int SetExtractFrame(int extractFrame, const char* time, int extractType) override;
    [[nodiscard]] int SeekByTimeV20(const char* begin, const char* end) override;

private:
    static void TakeStreamFromKwomoCallBack(uint32_t type, uint8_t* data, uint32_t length, void* user);
    static void KwomoMsgCallBack(const char* session, uint32_t type, uint32_t code, const char* text, void* user);

    void StartTakeStreamEIT() override;
    void StopTakeStreamEIT() override;
    void OnNeedStop() override { m_hSearchEvent.Set(); }

    /// False when nothing was found. The player has then been told.
    [[nodiscard]] bool Search(const CKwomoSession& session);
    [[nodiscard]] int StartPlayBack(const CKwomoSession& session) const;
    void PostRateTask(int speed, std::string time) const;
    void HandleMessage(const char* session, uint32_t type, uint32_t code, const char* text);

    const KwomoTakeStreamParam m_struParam;
    Guarded<CKwomoSession> m_session;
    std::atomic<int> m_iExtractType = 0;

    XRT_Event m_hSearchEvent;
    std::atomic<bool> m_bSearching = false;
    std::atomic<bool> m_bSearchSucc = false;
    std::atomic<int> m_iErrorCode; ///< What a search that never ends is reported with: the SDK's last error message.
};

} // namespace PlaybackLogical
