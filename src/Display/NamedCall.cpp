#include "Display/NamedCall.h"

#include "Base/Json.h"
#include "Base/StringUtil.h"

#include <charconv>

namespace QuorvidPluginManager
{
namespace
{

constexpr int kIntParameter = 1;
constexpr int kFloatParameter = 3;

} // namespace

CNamedCall::CNamedCall(const char* function)
{
    m_request["FunctionInfo"]["FuncName"] = function;
}

CNamedCall& CNamedCall::Add(int parameter)
{
    return Add(kIntParameter, parameter);
}

CNamedCall& CNamedCall::Add(float parameter)
{
    return Add(kFloatParameter, parameter);
}

CNamedCall& CNamedCall::Add(int type, Json::Value parameter)
{
    Json::Value& entry = m_request["FunctionInfo"]["Param"].append(Json::objectValue);
    entry["paramtype"] = type;
    entry["paramvalue"] = std::move(parameter);
    return *this;
}

std::string CNamedCall::Request() const
{
    return Base::WriteCompactJson(m_request);
}

int CNamedCall::Read(int result)
{
    m_answer = Base::ParseJson(m_strAnswer).value_or(Json::nullValue);
    return Base::JsonInt(Base::JsonMember(m_answer, "resultInfo"), "result_code").value_or(result);
}

const Json::Value& CNamedCall::Values() const
{
    return Base::JsonMember(Base::JsonMember(m_answer, "resultInfo"), "result_value");
}

bool CNamedCall::ListsValues() const
{
    return Values().isNull() || Values().isArray();
}

std::optional<double> CNamedCall::Value(unsigned index) const
{
    const Json::Value& values = Values();
    const std::string text = Base::JsonText(Base::JsonElement(values, index), "paramvalue").value_or("");
    double value = 0;
    const bool isNumber = std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
    return isNumber ? std::optional(value) : std::nullopt;
}

std::string CNamedCall::Describe() const
{
    return Base::Format(",jsonStrFun=%s,strResult=%s,iResultlen=%zu", Request().c_str(), m_strAnswer.c_str(),
                        m_strAnswer.size());
}

} // namespace QuorvidPluginManager
