#include "Base/Json.h"

#include <json/reader.h>
#include <json/writer.h>

#include <memory>

namespace Base
{
namespace
{

constexpr int kDeepestNesting = 100;

template <typename T>
std::optional<T> MemberAs(const Json::Value& object, std::string_view key)
{
    const Json::Value& value = JsonMember(object, key);
    return value.is<T>() ? std::optional<T>(value.as<T>()) : std::nullopt;
}

// The reader passes over a comment between the members of an object even with comments off. No slash belongs to JSON
// outside a string, so one there begins a comment.
bool HasSlashOutsideStrings(std::string_view text)
{
    bool inString = false;
    bool escaped = false;
    for (const char c : text)
    {
        if (!inString)
        {
            if (c == '/')
            {
                return true;
            }
            inString = c == '"';
        }
        else if (escaped)
        {
            escaped = false;
        }
        else
        {
            escaped = c == '\\';
            inString = c != '"';
        }
    }
    return false;
}

} // namespace

std::optional<Json::Value> ParseJson(std::string_view text)
{
    Json::CharReaderBuilder builder;
    builder["allowComments"] = false;
    builder["allowTrailingCommas"] = false;
    builder["strictRoot"] = true;
    builder["failIfExtra"] = true;
    builder["stackLimit"] = kDeepestNesting;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try
    {
        Json::Value root;
        if (!text.empty() && !HasSlashOutsideStrings(text) &&
            reader->parse(text.data(), text.data() + text.size(), &root, nullptr))
        {
            return root;
        }
    }
    catch (const Json::Exception&)
    {
        // Nested too deeply.
    }
    return std::nullopt;
}

std::string WriteCompactJson(const Json::Value& value)
{
    return Json::FastWriter().write(value);
}

std::string WriteStyledJson(const Json::Value& value)
{
    return Json::StyledWriter().write(value);
}

const Json::Value& JsonMember(const Json::Value& object, std::string_view key)
{
    const Json::Value* member = object.isObject() ? object.find(key.data(), key.data() + key.size()) : nullptr;
    return member ? *member : Json::Value::nullSingleton();
}

const Json::Value& JsonElement(const Json::Value& array, unsigned index)
{
    return array.isArray() ? array[index] : Json::Value::nullSingleton();
}

std::optional<int> JsonInt(const Json::Value& object, std::string_view key)
{
    return MemberAs<int>(object, key);
}

std::optional<int64_t> JsonInt64(const Json::Value& object, std::string_view key)
{
    return MemberAs<int64_t>(object, key);
}

std::optional<double> JsonNumber(const Json::Value& object, std::string_view key)
{
    return MemberAs<double>(object, key);
}

std::optional<bool> JsonBool(const Json::Value& object, std::string_view key)
{
    return MemberAs<bool>(object, key);
}

std::optional<std::string> JsonText(const Json::Value& object, std::string_view key)
{
    return MemberAs<std::string>(object, key);
}

} // namespace Base
