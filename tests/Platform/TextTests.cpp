#include "Base/Json.h"
#include "Base/Log.h"
#include "Base/StringUtil.h"
#include "Runtime/BoundedCopy.h"

#include "Support/ThisProcess.h"

#include <gmock/gmock.h>

namespace Test
{
namespace
{

using namespace Base;
using testing::HasSubstr;

TEST(Log, UrlsLoseTheirLogin)
{
    const std::pair<const char*, const char*> cases[] = {
        {"rtsp://admin:secret@host:554/1", "rtsp://host:554/1"},
        {"rtsp://admin:p@s#s?@host", "rtsp://host"},
        {"rtsp://admin:p/ss@host/1 next", "rtsp://host/1 next"},
        {"http://host:80/a@b", "http://host:80/a@b"},
        {"http://[::1]:80/a@b", "http://[::1]:80/a@b"},
        {R"({"a":"rtsp:\/\/u:p@one\/1","b":"udp://u:p@two"})", R"({"a":"rtsp:\/\/one\/1","b":"udp://two"})"},
        {"mail@host", "mail@host"},
    };
    for (const auto& [text, stripped] : cases)
    {
        EXPECT_EQ(UrlForLog(text), stripped);
    }
}

TEST(Log, ALineCarriesItsContextAndNoPassword)
{
    const CTempFolder folder;
    const CScopedVariable logFolder("QV_LOG_DIR", folder.PathOf("new"));
    CLogPrefix context;
    context.SetPrefix("trace,span");
    int evaluated = 0;

    LOG_WARN(context, 0x0E410001, "[url=%s] refused", "rtsp://admin:secret@host/1");
    LOG_DEBUG("below the level %d", ++evaluated);

    const std::string log = ReadText(folder.PathOf("new/QuorvidPluginManager.log"));
    EXPECT_THAT(log, HasSubstr("PlayControlWarn"));
    EXPECT_THAT(log, HasSubstr("::TestBody line="));
    EXPECT_THAT(log, testing::EndsWith("<trace,span> [0x0e410001] [url=rtsp://host/1] refused\n"));
    EXPECT_EQ(evaluated, 0);
}

TEST(Text, Base64GoesThereAndBack)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {{"\xFF\0\0", 3}, "/wAA"}};
    std::string decoded;
    for (const auto& [bytes, text] : cases)
    {
        EXPECT_EQ(base64_encode(bytes), text);
        EXPECT_TRUE(Base64Decode(decoded, text + "\r\n"));
        EXPECT_EQ(decoded, bytes);
    }
    for (const char* broken : {"Z", "Zg=v", "Z*9v"})
    {
        EXPECT_FALSE(Base64Decode(decoded, broken)) << broken;
    }
}

TEST(Text, ConversionsAndCopiesKeepToWhatIsValid)
{
    EXPECT_EQ(StringUtil::Convert("中", "UTF-8", "GBK"), "\xD6\xD0");
    EXPECT_EQ(StringUtil::Convert("😀", "UTF-8", "GBK"), std::nullopt);
    EXPECT_EQ(StringUtil::Local2UTF8("中\xFFz"), "中\uFFFDz");
    EXPECT_EQ(StringUtil::CountCharacters("a中😀"), 3u);

    char field[4] = {'f', 'u', 'l', 'l'};
    EXPECT_EQ(BoundedText(field), "full");
    EXPECT_FALSE(XRT_Strcpy_s(field, "long"));
    EXPECT_STREQ(field, "lon");
}

TEST(Json, BadTextsAndWrongTypesCountAsAbsent)
{
    for (const std::string& text :
         {std::string(), std::string("1"), std::string("/**/{}"), std::string(5000, '['), std::string(R"({"a":1} x)"),
          std::string(R"({"a":1}]]])"), std::string(R"({"a":1}{"b":2})"), std::string(R"({"a":1 /* c */})"),
          std::string("{// c\n\"a\":1}"), std::string(R"({"a": "\"" /**/})")})
    {
        EXPECT_FALSE(ParseJson(text)) << text.substr(0, 10);
    }
    EXPECT_EQ(ParseJson(R"({"path": "/a\"/b"} )"
                        "\n")
                  .value()["path"],
              "/a\"/b");
    const Json::Value root = ParseJson(R"({"n":7,"big":5000000000,"s":"x","list":[1]})").value();
    EXPECT_EQ(JsonInt(root, "n"), 7);
    EXPECT_EQ(JsonNumber(root, "n"), 7.0);
    EXPECT_EQ(JsonInt(root, "big"), std::nullopt);
    EXPECT_EQ(JsonInt(root, "s"), std::nullopt);
    EXPECT_EQ(JsonText(JsonMember(root, "list"), "s"), std::nullopt);
    EXPECT_TRUE(JsonElement(JsonMember(root, "list"), 1).isNull());
}

} // namespace
} // namespace Test
