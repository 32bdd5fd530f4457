#pragma once

#include "StreamPlayback/HeadSplitter.h"
#include "StreamPlayback/TakeStreamBaseImpl.h"

#include <curl/curl.h>

#include <memory>
#include <optional>

namespace PlaybackLogical
{

/// Downloads a recording that a server offers as one HTTP resource: its first 40 bytes are the head. The only control
/// is the pause. The start is reported before the server is asked, so a failed transfer follows a good start; one that
/// fails once the head has gone up ends the stream as broken off.
class CTakeStreamFromHttpImpl final : public CTakeStreamBaseImpl
{
public:
    explicit CTakeStreamFromHttpImpl(const DeviceTakeStreamParam& param);

    [[nodiscard]] bool PauseTakeStream(bool pause, bool sync) override;

private:
    using Clock = std::chrono::steady_clock;

    void StartTakeStreamEIT() override;
    void StopTakeStreamEIT() override;

    void SetRequest();
    void SetSignatureHeaders();
    void SetTransferOptions();
    void DownloadThread();
    CURLcode Transfer();
    bool IsErrorAnswer() const;
    bool HasAllBytes() const;
    bool HasBegun() const;
    bool IsShortWithoutLength() const;
    bool IsStalled() const;
    long Redirects() const;
    /// False ends the transfer.
    bool Receive(CHeadSplitter::Bytes bytes);
    void CountProgress(std::size_t bytes);

    static std::size_t WriteDataCallBack(char* data, std::size_t size, std::size_t count, void* user);
    static int RequestCallBack(void* user, char* serverIp, char* localIp, int serverPort, int localPort);
    static int TransferProgressCallBack(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    const DeviceTakeStreamParam m_struParam;
    XRT_Thread m_thDownload;

    // From its start on, only the download thread uses these.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> m_pHeaders{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> m_curl{nullptr, curl_easy_cleanup};
    CHeadSplitter m_splitter;
    std::int64_t m_llRecvBytes = 0;
    std::optional<Clock::time_point> m_tStalled; ///< When the server counts as stalled; not set until it is asked.
    long m_lRedirectsWhenAsked = 0;
    std::size_t m_uBytesSinceProgress = 0;
};

} // namespace PlaybackLogical
