#pragma once

// What the client says in the name of a server.

#include "Engine/Event.h"

#include <string>

namespace Kls
{

/// Hardware reports are wanted, one in so many seconds.
constexpr int32_t kHardwareReportSeconds = 2;

std::string LinkConfigText();
std::string QualityConfigText();
std::string LinkInfoText(const Engine::Connection& connection);
/// The results of the whole link, to which the server adds no node of its own.
std::string WholeLinkText();
/// `head` is the recording's.
std::string PlayReferenceText(Container::ByteView head);

} // namespace Kls
