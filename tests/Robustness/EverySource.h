#pragma once

// Every way to start a stream at a site, and the requests that go with a stream. Each carries the site's secrets.

#include "HostSupport/Site.h"

#include <span>

namespace Test
{

inline constexpr const char* kEverySdk[] = {kVantorSdk, kKlsSdk,   kRivletSdk, kCloudSdk,
                                            kKwomoSdk,  kDahuaSdk, kMqcSdk,    kMulticastSdk};

extern const Source kDeviceLive, kDevice;

/// The starts that show a picture on a player of that type. The `sdk` of the one over HTTP is null.
std::span<const Source> SourcesOf(QVPlayType playType);

/// Takes a stream through QV_StartStream.
int StartUnshown(CSite& site, const CPlayer& player, int streamMode);
int Stop(const CPlayer& player, QVPlayType playType);

int StartPictures(CSite& site, const CPlayer& player, PictureTransMode source);
/// For a thumbnail (QV_FETCH_ONLY) or a drag (QV_FETCH_AND_SHOW) at that second.
GetPictureParamV20 PictureRequest(const CSite& site, int dataType, int second);

QVClipsParam ClipRequest(const std::string& folder, int64_t maxSize = INT32_MAX, int saveMode = 0);

} // namespace Test
