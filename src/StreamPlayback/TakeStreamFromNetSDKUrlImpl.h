#pragma once

#include "StreamPlayback/HeadSplitter.h"
#include "StreamPlayback/TakeStreamBaseImpl.h"
#include "quorvid/sdk/vantor.h"

namespace PlaybackLogical
{

/// Downloads the recording that a URL names from a device that the host has logged in to. The only control is the
/// pause.
class CTakeStreamFromNetSDKUrlImpl final : public CTakeStreamBaseImpl
{
public:
    explicit CTakeStreamFromNetSDKUrlImpl(const DeviceTakeStreamParam& param);

    [[nodiscard]] bool PauseTakeStream(bool pause, bool sync) override;
    /// -1 when it is not known.
    int GetTakeStreamPos() override;

private:
    void StartTakeStreamEIT() override;
    void StopTakeStreamEIT() override;

    /// Answers 0 or a result code.
    [[nodiscard]] int StartDownload();
    Progress PollState() const;

    static std::int32_t DownloadDataCallBack(std::int32_t handle, const LNK_DEV_DOWNLOAD_BLOCK* block, void* user);

    const DeviceTakeStreamParam m_struParam;
    CHeadSplitter m_splitter; ///< Used by the download's callbacks alone, which come one at a time.
};

} // namespace PlaybackLogical
