#include "StreamPlayback/TakeStreamFromHttpImpl.h"

#include "Common/ErrorCodes.h"

namespace PlaybackLogical
{
namespace
{

constexpr int kMethodPost = 2;
constexpr long kMaxRedirects = 5;
constexpr long kConnectTimeoutSeconds = 30;
constexpr long kFirstErrorAnswer = 400;
constexpr const char* kProtocols = "http,https";
constexpr std::string_view kDateEnd = "GMT";
constexpr std::size_t kMaxDateLine = 63;

// A server that sends less than 100 bytes a second for this long has stalled. The library's own limit would also count
// the time for which we keep the transfer waiting.
constexpr std::chrono::seconds kLowSpeedTime{5};
constexpr std::size_t kLowSpeedBytes = 100 * kLowSpeedTime.count();

} // namespace

CTakeStreamFromHttpImpl::CTakeStreamFromHttpImpl(const DeviceTakeStreamParam& param)
    : CTakeStreamBaseImpl(param, TakeStreamSourceKind::Http, RefusedAsNoStream::PicturesAndModeChange),
      m_struParam(param), m_splitter(CHeadSplitter::Head::Always, [this](int dataType, CHeadSplitter::Bytes bytes) {
          SendData(dataType, bytes.data(), bytes.size());
      })
{}

bool CTakeStreamFromHttpImpl::PauseTakeStream(bool pause, bool /*sync*/)
{
    Hold(pause);
    return true;
}

void CTakeStreamFromHttpImpl::StartTakeStreamEIT()
{
    m_curl.reset(curl_easy_init());
    if (!m_curl)
    {
        ReportFailed(ConvertCurlError(CURLE_FAILED_INIT));
        return;
    }
    SetRequest();
    SetTransferOptions();

    ReportStarted();
    if (!m_thDownload.Start("qv-http", [this] { DownloadThread(); }))
    {
        ReportFailed(QV_ERR_CREATE_FAILED);
    }
}

void CTakeStreamFromHttpImpl::StopTakeStreamEIT()
{
    m_thDownload.Join();
}

void CTakeStreamFromHttpImpl::SetRequest()
{
    CURL* const curl = m_curl.get();
    curl_easy_setopt(curl, CURLOPT_URL, m_struParam.strURL.c_str());
    if (m_struParam.eMethod == kMethodPost)
    {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, ""); // Without a body of its own, a POST reads standard input.
    }

    const std::string credentials = m_struParam.strDeviceLoginName + ':' + m_struParam.strDevicePassword;
    curl_easy_setopt(curl, CURLOPT_USERPWD, credentials.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
    SetSignatureHeaders();
}

void CTakeStreamFromHttpImpl::SetSignatureHeaders()
{
    const std::string& text = m_struParam.strDateAuthorization;
    const std::size_t zone = text.find(kDateEnd);
    if (zone == std::string::npos)
    {
        return;
    }

    const std::size_t dateSize = zone + kDateEnd.size();
    const std::string date = ("Date: " + text.substr(0, dateSize)).substr(0, kMaxDateLine);
    const std::string authorization = "Authorization: " + text.substr(dateSize);
    m_pHeaders.reset(curl_slist_append(nullptr, date.c_str()));
    if (m_pHeaders)
    {
        curl_slist_append(m_pHeaders.get(), authorization.c_str());
        curl_easy_setopt(m_curl.get(), CURLOPT_HTTPHEADER, m_pHeaders.get());
    }
}

void CTakeStreamFromHttpImpl::SetTransferOptions()
{
    CURL* const curl = m_curl.get();
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteDataCallBack);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, RequestCallBack);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, TransferProgressCallBack);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
}

void CTakeStreamFromHttpImpl::DownloadThread()
{
    const CURLcode result = Transfer();
    if (IsStopRequested())
    {
        return;
    }
    if (result == CURLE_OK)
    {
        SendData(QV_STREAM_PLAYBACK_FINISH);
        return;
    }

    const int code = ConvertCurlError(result);
    LOG_WARN(m_stLogContext, code, "[iHandle=%d,url=%s,res=%d] DownloadThread Failed! %s", m_stLogContext.Handle(),
             m_struParam.strURL.c_str(), result, curl_easy_strerror(result));
    if (HasBegun())
    {
        // A recording that breaks off plays out what has come, as one from the cloud does.
        SendData(QV_STREAM_PLAYBACK_EXCEPTION_END_MARK);
        return;
    }
    ReportFailed(code);
}

/// The head has gone up, so the player has taken the stream, and a failure is no longer one of the connect.
bool CTakeStreamFromHttpImpl::HasBegun() const
{
    return m_llRecvBytes >= QV_STREAM_HEAD_SIZE;
}

/// Answers how the transfer went, in place of the code with which one of our callbacks has ended it.
CURLcode CTakeStreamFromHttpImpl::Transfer()
{
    const CURLcode result = curl_easy_perform(m_curl.get());
    if (HasAllBytes())
    {
        return CURLE_OK;
    }
    if (IsErrorAnswer())
    {
        return CURLE_HTTP_RETURNED_ERROR;
    }
    if (result == CURLE_OK && IsShortWithoutLength())
    {
        return CURLE_PARTIAL_FILE;
    }
    return result == CURLE_ABORTED_BY_CALLBACK ? CURLE_OPERATION_TIMEDOUT : result;
}

/// A body without a length ends when the connection does: short of the size that the request tells, it was cut.
bool CTakeStreamFromHttpImpl::IsShortWithoutLength() const
{
    curl_off_t length = -1;
    curl_easy_getinfo(m_curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length < 0 && m_struParam.iFileSize > 0 && !HasAllBytes();
}

bool CTakeStreamFromHttpImpl::IsErrorAnswer() const
{
    long answer = 0;
    curl_easy_getinfo(m_curl.get(), CURLINFO_RESPONSE_CODE, &answer);
    return answer >= kFirstErrorAnswer;
}

bool CTakeStreamFromHttpImpl::HasAllBytes() const
{
    return m_struParam.iFileSize > 0 && m_llRecvBytes >= m_struParam.iFileSize;
}

/// Between a redirect and the next request the transfer is connecting again, and no server has been asked.
bool CTakeStreamFromHttpImpl::IsStalled() const
{
    return m_tStalled && Clock::now() > *m_tStalled && Redirects() == m_lRedirectsWhenAsked;
}

long CTakeStreamFromHttpImpl::Redirects() const
{
    long count = 0;
    curl_easy_getinfo(m_curl.get(), CURLINFO_REDIRECT_COUNT, &count);
    return count;
}

bool CTakeStreamFromHttpImpl::Receive(CHeadSplitter::Bytes bytes)
{
    if (IsErrorAnswer())
    {
        return false;
    }

    const Clock::time_point deliveryBegan = Clock::now();
    m_splitter.Input(bytes);
    *m_tStalled += Clock::now() - deliveryBegan;

    m_llRecvBytes += std::ssize(bytes);
    CountProgress(bytes.size());
    return !HasAllBytes() && !IsStopRequested();
}

void CTakeStreamFromHttpImpl::CountProgress(std::size_t bytes)
{
    m_uBytesSinceProgress += bytes;
    if (m_uBytesSinceProgress >= kLowSpeedBytes)
    {
        m_uBytesSinceProgress = 0;
        m_tStalled = Clock::now() + kLowSpeedTime;
    }
}

std::size_t CTakeStreamFromHttpImpl::WriteDataCallBack(char* data, std::size_t size, std::size_t count, void* user)
{
    const CHeadSplitter::Bytes bytes(reinterpret_cast<const std::uint8_t*>(data), size * count);
    return static_cast<CTakeStreamFromHttpImpl*>(user)->Receive(bytes) ? bytes.size() : CURL_WRITEFUNC_ERROR;
}

/// Connected, and about to ask. Until then the connect time-out is the only limit.
int CTakeStreamFromHttpImpl::RequestCallBack(void* user, char* /*serverIp*/, char* /*localIp*/, int /*serverPort*/,
                                             int /*localPort*/)
{
    auto& source = *static_cast<CTakeStreamFromHttpImpl*>(user);
    source.m_tStalled = Clock::now() + kLowSpeedTime;
    source.m_lRedirectsWhenAsked = source.Redirects();
    return CURL_PREREQFUNC_OK;
}

int CTakeStreamFromHttpImpl::TransferProgressCallBack(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto& source = *static_cast<const CTakeStreamFromHttpImpl*>(user);
    return source.IsStalled() || source.IsStopRequested() ? 1 : 0;
}

} // namespace PlaybackLogical
