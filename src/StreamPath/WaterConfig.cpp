#include "StreamPath/WaterConfig.h"

#include "Base/Json.h"
#include "Base/Log.h"
#include "Base/StringUtil.h"
#include "Container/PackWriter.h"
#include "Container/Watermark.h"

namespace QuorvidPluginManager
{
namespace
{

constexpr int kNoTiling = -1;
constexpr double kLineStep = 1.15; ///< In font heights.
constexpr double kThousand = 1000;

/// It writes GB18030, which is GBK for all that GBK holds and has the rest of Unicode too.
std::string UTF8ToGBK(const std::string& text)
{
    return Base::StringUtil::Convert(text, "UTF-8", "GB18030").value_or("not suppot");
}

/// Reads a "WaterConfig" object, in which every member may be missing and none may have another type.
class CConfigReader
{
public:
    CConfigReader(const Json::Value& config, uint32_t width, uint32_t height)
        : m_config(config), m_mark{.pictureWidth = width, .pictureHeight = height}
    {}

    std::optional<OsdBufferInfo> Read()
    {
        OsdBufferInfo info{Int(m_config, "isWaterTrans"), Unsigned("type"), Unsigned("timeStamp")};
        LOG_DEBUG("isWaterTrans11 : %d ", info.iIsWaterTrans);
        LOG_DEBUG("water print type: %u ", static_cast<unsigned>(info.iWaterType));
        LOG_DEBUG("water print ts: %u ", static_cast<unsigned>(info.iTimeStamp));

        const int lineColumns = Int(m_config, "autoAdaptLineCols", kNoTiling);
        ReadFont();
        ReadStyle(lineColumns);
        if (ReadTexts(lineColumns))
        {
            info.osdBuffer = Container::WriteWatermark(m_mark);
        }
        return m_bSound ? std::optional(std::move(info)) : std::nullopt;
    }

private:
    /// The null value for one that is missing or of another type.
    const Json::Value& Checked(const Json::Value& value, bool (Json::Value::*hasType)() const)
    {
        const bool fits = (value.*hasType)();
        m_bSound = m_bSound && (fits || value.isNull());
        return fits ? value : Json::Value::nullSingleton();
    }

    const Json::Value& Member(std::string_view key, bool (Json::Value::*hasType)() const)
    {
        return Checked(Base::JsonMember(m_config, key), hasType);
    }

    int Int(const Json::Value& object, std::string_view key, int absent = 0)
    {
        const Json::Value& value = Checked(Base::JsonMember(object, key), &Json::Value::isInt);
        return value.isNull() ? absent : value.asInt();
    }

    int Unsigned(std::string_view key) { return static_cast<int>(Member(key, &Json::Value::isUInt).asUInt()); }
    uint8_t Byte(const Json::Value& object, std::string_view key) { return static_cast<uint8_t>(Int(object, key)); }

    /// The font grows with a large picture, and shrinks only with one of a quarter of the reference's size.
    uint16_t FontSize(std::string_view key, uint32_t length, uint32_t reference)
    {
        const bool isSmall =
            m_mark.pictureWidth <= kWaterReferenceWidth / 2 || m_mark.pictureHeight <= kWaterReferenceHeight / 2;
        auto size = static_cast<uint16_t>(Int(m_config, key));
        if (length >= reference)
        {
            size = static_cast<uint16_t>(static_cast<uint64_t>(size * (1.0 * length / reference)));
        }
        return isSmall ? static_cast<uint16_t>(uint64_t{size} * length / reference) : size;
    }

    void ReadFont()
    {
        m_mark.fontWidth = FontSize("waterFontWidth", m_mark.pictureWidth, kWaterReferenceWidth);
        m_mark.fontHeight = FontSize("waterFontHeight", m_mark.pictureHeight, kWaterReferenceHeight);
        LOG_DEBUG("normalied font size: %dx%d", m_mark.fontWidth, m_mark.fontHeight);
    }

    void ReadStyle(int lineColumns)
    {
        const int angle = Int(m_config, "waterRotateAngle");
        m_mark.transparency = std::max<uint8_t>(Byte(m_config, "waterTransparent"), 1);
        m_mark.angle = static_cast<int16_t>(angle);
        LOG_DEBUG("Json member osd_info.res[4]=%d,osd_info.res[5]=%d,osd_info.res[6]=%d iWaterRotateAngle=%d",
                  m_mark.transparency, angle >> 8 & 0xFF, angle & 0xFF, angle);

        const Json::Value& colour = Member("waterFontColor", &Json::Value::isObject);
        if (colour.isNull())
        {
            LOG_DEBUG("Json member waterFontColor is not oject!");
            return;
        }
        m_mark.style = lineColumns >= 0 ? Container::WatermarkStyle::Tiled : Container::WatermarkStyle::Coloured;
        m_mark.red = Byte(colour, "colorR");
        m_mark.green = Byte(colour, "colorG");
        m_mark.blue = Byte(colour, "colorB");
        if (lineColumns >= 0)
        {
            m_mark.lineColumns = static_cast<uint8_t>(lineColumns);
            m_mark.lineSpace = Byte(m_config, "lineSpace");
            m_mark.columnSpace = Byte(m_config, "columnSpace");
            m_mark.alignment = Byte(m_config, "multiLineAlignment");
            m_mark.adaptColour = Byte(m_config, "autoAdaptColor");
        }
    }

    /// False when nothing says where the texts go.
    bool ReadTexts(int lineColumns)
    {
        std::vector<std::string> texts;
        for (const Json::Value& text : Member("userWaterContent", &Json::Value::isArray))
        {
            m_bSound = m_bSound && text.isString();
            texts.push_back(UTF8ToGBK(text.isString() ? text.asString() : ""));
        }

        const Json::Value& offsets = Member("waterOffset", &Json::Value::isArray);
        if (offsets.isNull() && lineColumns == kNoTiling)
        {
            LOG_WARN("The watermark has neither waterOffset nor autoAdaptLineCols.");
            return false;
        }
        const unsigned places = offsets.isNull() ? 1 : offsets.size();
        m_bSound = m_bSound && Container::WatermarkSize(texts.size() * places) <= Container::kMaxWatermarkSize;
        for (unsigned i = 0; m_bSound && i < places; ++i)
        {
            PlaceTexts(texts, Checked(Base::JsonElement(offsets, i), &Json::Value::isObject));
        }
        return true;
    }

    void PlaceTexts(const std::vector<std::string>& texts, const Json::Value& offset)
    {
        const int x = Int(offset, "OffsetX");
        const int top = Int(offset, "OffsetY");
        for (size_t line = 0; line < texts.size(); ++line)
        {
            const double y =
                top + static_cast<double>(line) * kLineStep * m_mark.fontHeight * kThousand / m_mark.pictureHeight;
            m_mark.texts.push_back({x, static_cast<int32_t>(std::min<double>(y, INT32_MAX)), texts[line]});
        }
    }

    const Json::Value& m_config;
    Container::Watermark m_mark;
    bool m_bSound = true;
};

} // namespace

std::optional<OsdBufferInfo> MakeOsdBuffer(const Json::Value& config, uint32_t width, uint32_t height)
{
    return CConfigReader(config, width, height).Read();
}

} // namespace QuorvidPluginManager
