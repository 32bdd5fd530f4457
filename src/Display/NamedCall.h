#pragma once

#include <json/value.h>

#include <optional>
#include <string>

namespace QuorvidPluginManager
{

/// A call of one of the decoder's functions that are reached by name, with its answer.
class CNamedCall
{
public:
    explicit CNamedCall(const char* function);

    CNamedCall& Add(int parameter);
    CNamedCall& Add(float parameter);

    /// Answers the answer's result code, or what the target answered if it gave no JSON.
    template <typename Target>
    [[nodiscard]] int Send(Target& target)
    {
        const std::string request = Request();
        int answerSize = 0;
        return Read(target.Tptm_Interface(request.c_str(), static_cast<int>(request.size()), m_strAnswer, answerSize));
    }

    std::string Request() const;
    const std::string& Answer() const { return m_strAnswer; }
    bool IsAnswerJson() const { return !m_answer.isNull(); }
    /// One of the answer's values; nothing if it lacks it or that is no number.
    std::optional<double> Value(unsigned index) const;
    /// Whether the answer's values, where it gives any, are a list.
    bool ListsValues() const;
    /// The request and the answer, to follow the handle in a log line.
    std::string Describe() const;

private:
    CNamedCall& Add(int type, Json::Value parameter);
    [[nodiscard]] int Read(int result);
    const Json::Value& Values() const;

    Json::Value m_request;
    std::string m_strAnswer;
    Json::Value m_answer;
};

} // namespace QuorvidPluginManager
