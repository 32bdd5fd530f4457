#include "StreamLive/LiveSources.h"

#include "StreamLive/TackStreamFromDahuaSDK.h"
#include "StreamLive/TackStreamFromKLS.h"
#include "StreamLive/TackStreamFromKwomo.h"
#include "StreamLive/TackStreamFromMQC.h"
#include "StreamLive/TackStreamFromMutiCast.h"
#include "StreamLive/TackStreamFromPXG.h"
#include "StreamLive/TackStreamFromRivlet.h"
#include "StreamLive/TackStreamFromSDK.h"

#include <algorithm>

namespace PreviewLogical
{
namespace
{

/// Stands in for a kind that has no source.
class CTackStreamDefault final : public CTackStreamBehavior
{
public:
    using CTackStreamBehavior::CTackStreamBehavior;

    // The stream still starts: its observer learns of this failure from a message sent by the
    // connect thread.
    bool Connect() override { return Fail(QV_ERR_UNSUPPORTED); }
};

// A constructor has no address, so each instance wraps one in a function that the table can hold.
template <typename Source>
std::unique_ptr<CTackStreamBehavior> Make(const RealStreamParam& param, CRealStreamObserver& stream)
{
    return std::make_unique<Source>(param, stream);
}

struct LiveSource
{
    RealStreamSrc kind;
    std::unique_ptr<CTackStreamBehavior> (*make)(const RealStreamParam&, CRealStreamObserver&);
};

// Both device kinds share a class, which gets the whole record and with it the kind.
constexpr LiveSource kLiveSources[] = {
    {RealStreamSrc::Device, Make<CTackStreamFromSDK>},
    {RealStreamSrc::DeviceZeroChannel, Make<CTackStreamFromSDK>},
    {RealStreamSrc::Kls, Make<CTackStreamFromKLS>},
    {RealStreamSrc::Rivlet, Make<CTackStreamFromRivlet>},
    {RealStreamSrc::Pxg, Make<CTackStreamFromPXG>},
    {RealStreamSrc::Kwomo, Make<CTackStreamFromKwomo>},
    {RealStreamSrc::MultiCast, Make<CTackStreamFromMutiCast>},
    {RealStreamSrc::Mqc, Make<CTackStreamFromMQC>},
    {RealStreamSrc::Dahua, Make<CTackStreamFromDahuaSDK>},
};

} // namespace

std::unique_ptr<CTackStreamBehavior> MakeBehavior(const RealStreamParam& param, CRealStreamObserver& stream)
{
    // Compares the kind alone; without a match `source` is the end and must not be dereferenced.
    const auto* const source = std::ranges::find(kLiveSources, param.enumSrc, &LiveSource::kind);
    return source != std::end(kLiveSources) ? source->make(param, stream) : Make<CTackStreamDefault>(param, stream);
}

} // namespace PreviewLogical
