/*
 * Turns the numeric codes of audio, video and container formats into names for reports, by a
 * linear search through constant tables. GetEncodeType joins an audio name to a coarser video
 * family, and takes the family from a table that depends on the vendor.
 */
#include "LinkQuality/CodecNames.h"

#include <algorithm>
#include <span>

namespace LQM_PROCESS
{
namespace
{

struct Name
{
    int code;
    const char* text;
};

// Each code stands once in its table, so the order of rows does not matter; of two equal codes,
// Find would answer the first.
constexpr Name kAudioNames[] = {
    {0x7110, "G711_U"},  {0xC001, "G711_U"},  {0x7111, "G711_A"},  {0xC002, "G711_A"},  {0xC003, "G722"},
    {0xC004, "G726"},    {0x2001, "AAC"},     {0xC005, "AAC"},     {0xC006, "MP2L2"},   {0x7000, "PCM"},
    {0x7001, "PCM"},     {0xC007, "PCM"},     {0x7221, "G722_1"},  {0xC010, "G722_1"},  {0x3002, "OPUS"},
    {0xC012, "OPUS"},    {0x1011, "G722_16"}, {0x1012, "G722_24"}, {0x1013, "G722_32"}, {0x2000, "MPEG"},
    {0x7260, "G726_32"}, {0x7261, "G726_A"},  {0x7262, "G726_16"}, {0xC000, "RAW"},     {0xC013, "MP3"},
};

constexpr Name kVideoNames[] = {
    {0, "NULL"},      {1, "ZVX264"},   {2, "MPEG2"},       {0x5C0, "MPEG2"},      {3, "MPEG4"},
    {0x2C0, "MPEG4"}, {4, "MJPEG"},    {0x4C0, "MJPEG"},   {5, "H265"},           {0x3C0, "H265"},
    {6, "SVAC"},      {0x6C0, "SVAC"}, {0x100, "H264"},    {0x1C0, "H264"},       {0x110, "SVC264"},
    {0x200, "WMV9"},  {0x201, "VC1"},  {0x500, "GB28181"}, {0x7C0, "3GP"},        {0xC0, "RAW"},
    {0x1000, "RAW"},  {0x2000, "JOV"}, {0x3000, "DAHUA"},  {0xE401, "H264SMART"}, {0xE402, "H265SMART"},
};

// Codes have a meaning only within their own table: 0xC0 is "NULL" here but "RAW" among the video
// names.
constexpr Name kSystemNames[] = {
    {0, "NULL"}, {0xC0, "NULL"}, {1, "ZVX"},    {2, "PS"},        {0xC2, "PS"},  {3, "TS"},       {0xC5, "TS"},
    {4, "RTP"},  {0xC3, "RTP"},  {0xC1, "RAW"}, {0xC4, "RTP_PS"}, {0xC6, "MP4"}, {0x180, "DHAV"}, {0x401, "RTPZVX"},
};

// Coarser than kVideoNames: 1, 0x110 and 0xE401 all give "H264". A format outside these families,
// such as 3 for MPEG4, gives "unknow".
constexpr Name kOwnVideoFamilies[] = {
    {1, "H264"}, {0x100, "H264"}, {0x110, "H264"}, {0xE401, "H264"}, {5, "H265"}, {0xE402, "H265"},
};

constexpr Name kDahuaVideoFamilies[] = {{0x1C0, "H264"}, {0xE401, "H264"}, {0x3C0, "H265"}, {0xE402, "H265"}};

// The answer is a string literal, so it is never null and callers need not free it.
const char* Find(std::span<const Name> names, int code)
{
    const auto name = std::ranges::find(names, code, &Name::code);
    return name == names.end() ? "unknow" : name->text;
}

} // namespace

const char* GetAudioCodecName(int code)
{
    return Find(kAudioNames, code);
}

const char* GetVideoCodecName(int code)
{
    return Find(kVideoNames, code);
}

const char* GetSystemFormatName(int code)
{
    return Find(kSystemNames, code);
}

std::string GetEncodeType(uint16_t audioFormat, uint16_t videoFormat, bool isDahuaFormat)
{
    const std::string video =
        isDahuaFormat ? Find(kDahuaVideoFamilies, videoFormat) : Find(kOwnVideoFamilies, videoFormat);
    // The head of a Dahua stream has the audio code in network byte order.
    const int audio = isDahuaFormat ? (audioFormat & 0xFF) << 8 | audioFormat >> 8 : audioFormat;
    // A Dahua head with audio 0x1171 and video 0x1C0 gives 0x7111 after the swap, and so
    // "G711_A/H264". Audio 0 is caught first, as it has no row and would read "unknow/H264". The
    // parentheses make a std::string before the audio name is put in front.
    return audio == 0 ? video : GetAudioCodecName(audio) + ("/" + video);
}

} // namespace LQM_PROCESS
