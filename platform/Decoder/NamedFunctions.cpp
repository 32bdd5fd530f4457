// The functions that are called by name, through `Tptm_Interface`.

#include "Base/Json.h"
#include "Decoder/Effects.h"
#include "Decoder/Engine/Engine.h"
#include "Decoder/PlayBase.h"

#include <array>
#include <charconv>
#include <cmath>

namespace FRAMIX
{
namespace
{

constexpr int kSoftwareDecoding = 0;
constexpr int kSoftwareDisplay = 0;

/// -1, which names nothing, unless the parameter is a whole number.
int IntParam(const Json::Value& params, unsigned index)
{
    return Base::JsonInt(Base::JsonElement(params, index), "paramvalue").value_or(-1);
}

/// The shortest text that reads back as the same value, whatever the host's locale.
std::string ToText(double value)
{
    // The shortest form of a double takes at most 24 characters, so the buffer suffices and the
    // error code need not be looked at.
    std::array<char, 32> text{};
    return {text.data(), std::to_chars(text.data(), text.data() + text.size(), value).ptr};
}

} // namespace

// What passes between Tptm_Interface and the function it calls: the parameters go in, and the
// values and an optional result code come out.
struct CPlayBase::NamedCall
{
    const Json::Value& params;
    std::vector<std::string> values;
    std::optional<int64_t> resultCode; ///< Stands in the answer in place of 0.
};

// Parses the request, runs the named function and writes the answer, which is made for failures as
// well. A null or empty request, or one that does not parse, leaves no name and is refused as a
// parameter error.
int CPlayBase::Tptm_Interface(const char* request, int requestSize, std::string& answer, int& answerSize)
{
    const bool hasText = request != nullptr && requestSize > 0;
    const Json::Value root =
        Base::ParseJson(hasText ? std::string_view(request, requestSize) : "").value_or(Json::Value());
    const Json::Value& function = Base::JsonMember(root, "FunctionInfo");
    const std::optional<std::string> name = Base::JsonText(function, "FuncName");

    // The call refers to the parameters without copying them, so the parsed root has to live until
    // the function has returned.
    NamedCall call{Base::JsonMember(function, "Param")};
    const int code = ToCode(name ? CallByName(*name, call) : Refuse(kErrorParameter));

    Json::Value result;
    // The result code may carry a value while the return value still carries the status: a played
    // time of 1500 puts 1500 here and leaves the returned code as it was.
    result["resultInfo"]["result_code"] = Json::Int64{call.resultCode.value_or(code)};
    // Setting the array first makes the answer hold an empty list, and not lack the member, when
    // there are no values.
    Json::Value& values = result["resultInfo"]["result_value"] = Json::arrayValue;
    for (const std::string& value : call.values)
    {
        values.append(Json::objectValue)["paramvalue"] = value;
    }
    answer = Base::WriteCompactJson(result);
    answerSize = static_cast<int>(answer.size());
    return code;
}

// Names must match exactly, case included. An unknown name gets a different error from a request
// without a name.
bool CPlayBase::CallByName(std::string_view name, NamedCall& call)
{
    using Function = bool (CPlayBase::*)(NamedCall&);
    static constexpr auto kFunctions = std::to_array<std::pair<std::string_view, Function>>({
        {"Movi9_GetStreamInfo", &CPlayBase::GetStreamInfo},
        {"Movi9_GetDecodeOrDisplayMode", &CPlayBase::GetDecodeOrDisplayMode},
        {"Movi9_GetPlayedTimeEx", &CPlayBase::GetPlayedTimeEx},
        {"Movi9_SetPanoramaDisplayEffect", &CPlayBase::SetPanoramaDisplayEffect},
        {"Movi9_GetPanoramaSphereViewParam", &CPlayBase::GetPanoramaSphereViewParam},
        {"Movi9_SetPanoramaSphereViewParam", &CPlayBase::SetPanoramaSphereViewParam},
    });
    for (const auto& [known, function] : kFunctions)
    {
        if (known == name)
        {
            return (this->*function)(call);
        }
    }
    return Refuse(kErrorNotSupported);
}

// The format is copied out inside the callback, and the checks run on the copy afterwards. The
// values are the codec's number, then that of the system, in this order.
bool CPlayBase::GetStreamInfo(NamedCall& call)
{
    StreamFormat format;
    if (!WithPlayback([&](CPlayback& playback) { format = playback.Intake().Format(); }))
    {
        return false;
    }
    if (format.video == Container::VideoCodec::None)
    {
        return Refuse(kErrorNoPicture);
    }
    call.values = {std::to_string(static_cast<int>(format.video)), std::to_string(format.system)};
    return true;
}

// Does not touch the playback, so the answer is the same in any state.
bool CPlayBase::GetDecodeOrDisplayMode(NamedCall& call)
{
    call.values = {std::to_string(kSoftwareDecoding), std::to_string(kSoftwareDisplay)};
    return true;
}

// Answers through the result code and leaves the values empty. The distance is absolute, so a
// picture at 2000 after a first one at 5000 gives 3000. With no picture shown it is 0.
bool CPlayBase::GetPlayedTimeEx(NamedCall& call)
{
    return WithPlayback([&](const CPlayback& playback) {
        const std::optional<ShownPicture> shown = playback.Shown();
        call.resultCode = shown ? std::abs(shown->timeMs - shown->firstTimeMs) : 0;
    });
}

// A missing parameter, or one that is not a whole number, reaches SetMode as -1.
bool CPlayBase::SetPanoramaDisplayEffect(NamedCall& call)
{
    return CheckAndRedraw(UseEffects().panorama->SetMode(IntParam(call.params, 0)));
}

bool CPlayBase::GetPanoramaSphereViewParam(NamedCall& call)
{
    const std::optional<double> value = UseEffects().panorama->GetViewParam(IntParam(call.params, 0));
    if (!value)
    {
        return Refuse(kErrorParameter);
    }
    call.values = {ToText(*value)};
    return true;
}

// Parameter 0 is the type and parameter 1 the value. A missing value becomes NaN, which no range
// check by IsWithin lets through, whereas 0 could pass for a real setting.
bool CPlayBase::SetPanoramaSphereViewParam(NamedCall& call)
{
    const double value = Base::JsonNumber(Base::JsonElement(call.params, 1), "paramvalue").value_or(NAN);
    return CheckAndRedraw(UseEffects().panorama->SetViewParam(IntParam(call.params, 0), value));
}

} // namespace FRAMIX
