#pragma once

// What the SDKs' messages become on their way to the player.

#include "Common/RealStreamObserver.h"

#include <optional>
#include <string_view>

namespace PreviewLogical
{

/// An error or a state of the source, with the value that the SDK gave. Codes 0 and 1 are enable information.
RealStreamMsg CodeMessage(int code, std::optional<int> value = std::nullopt);

/// The same without that special meaning of 0 and 1. An error text makes it a cascaded error.
RealStreamMsg RivletMessage(int code, std::optional<int> value, const char* errorInfo = nullptr);

/// One of a KLS server's texts for the player: codes 12, 16, 17 and 20.
RealStreamMsg KlsTextMessage(int code, std::string_view text);
RealStreamMsg KlsKeyMessage(std::string_view keyVersion, std::string_view key);
/// An error that a KLS server describes with a text in the local code page.
RealStreamMsg KlsErrorMessage(int code, std::string_view text);

/// The SDK's message types 0 and 2 are errors, all others notices.
RealStreamMsg KwomoMessage(int messageType, int code, std::string_view text);

} // namespace PreviewLogical
