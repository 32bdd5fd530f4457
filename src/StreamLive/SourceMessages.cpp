/*
 * Builds the messages that carry a source's codes, texts and keys to the observers. Errors whose
 * number may clash with a notice's pass through ErrorMessage; the other messages are filled
 * directly.
 */
#include "StreamLive/SourceMessages.h"

#include "Base/StringUtil.h"
#include "Common/KlsSession.h"

namespace PreviewLogical
{
namespace
{

constexpr std::size_t kMaxErrorInfoSize = 1024;
constexpr int kKwomoPlayException = 0;
constexpr int kKwomoReconnectException = 2;

RealStreamMsg Message(RealStreamMsgType type, int first, int second = 0, std::string_view text = {})
{
    // The text is copied, so the source's buffer need not outlive the call.
    return {type, Base::Error::ErrorCode(first, second, std::string(text))};
}

/// An error whose number happens to be that of a notice travels in a form that cannot be mistaken for one.
RealStreamMsg ErrorMessage(int code, int value, std::string_view text = {})
{
    // For a notice's number the code moves to `second`, `first` becomes 0 and the value is
    // dropped.
    if (IsKlsNotice(code))
    {
        return Message(RealStreamMsgType::SourceCode, 0, code,
                       text.empty() ? "Stream PlayStreamAbnormal Error!" : text);
    }
    return Message(RealStreamMsgType::SourceCode, code, value, text);
}

} // namespace

RealStreamMsg CodeMessage(int code, std::optional<int> value)
{
    // Codes 0 and 1 are no errors here. Code 1 with value 5 gives second 1 and third 5; without a
    // value neither is set.
    if (code != 0 && code != 1)
    {
        return ErrorMessage(code, value.value_or(0));
    }
    RealStreamMsg message = Message(RealStreamMsgType::EnableInfo, KLS_MSGNOTIFY_ENABLE_INFO);
    if (value)
    {
        message.stError.second = code;
        message.stError.third = *value;
    }
    return message;
}

RealStreamMsg RivletMessage(int code, std::optional<int> value, const char* errorInfo)
{
    // Null, not emptiness, decides: an empty text still makes a CascadedError. With a text,
    // `value` is ignored.
    if (errorInfo == nullptr)
    {
        return ErrorMessage(code, value.value_or(0));
    }
    RealStreamMsg message = Message(RealStreamMsgType::CascadedError, code);
    message.stError.extraTexts[kCascadingErrorInfo] = Base::BoundedText(errorInfo, kMaxErrorInfoSize);
    return message;
}

RealStreamMsg KlsTextMessage(int code, std::string_view text)
{
    return Message(RealStreamMsgType::SourceText, code, 0, text);
}

RealStreamMsg KlsKeyMessage(std::string_view keyVersion, std::string_view key)
{
    RealStreamMsg message = Message(RealStreamMsgType::SourceCode, KLS_ERR_VKEK_INFO);
    // The key goes before its version, the reverse of the parameters.
    message.stError.fourthText = key;
    message.stError.fifthText = keyVersion;
    return message;
}

RealStreamMsg KlsErrorMessage(int code, std::string_view text)
{
    // Converted to UTF-8 here, while KlsTextMessage passes its text on unchanged.
    return ErrorMessage(code, code, Base::StringUtil::Local2UTF8(text));
}

RealStreamMsg KwomoMessage(int messageType, int code, std::string_view text)
{
    if (messageType == kKwomoPlayException || messageType == kKwomoReconnectException)
    {
        return Message(RealStreamMsgType::KwomoError, code, 0, text);
    }
    // A notice keeps its message type in `second`, where the two exceptions above have 0.
    return Message(RealStreamMsgType::KwomoNotice, code, messageType, text);
}

} // namespace PreviewLogical
