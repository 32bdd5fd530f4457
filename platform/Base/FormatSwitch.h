#pragma once

/// From the format codes of a "ZJOV" head to those of our own head. Such a head names a codec by its MPEG-2 stream
/// type or by our own code; a code that needs no translation stays as it is.
namespace Base
{

constexpr int SystemFormSwitch(int code)
{
    constexpr int kProgramStream = 2;
    return code == 0 ? kProgramStream : code;
}

constexpr int VideoFormSwitch(int code)
{
    switch (code)
    {
    case 0x1B: // H.264
        return 0x0100;
    case 0x24: // H.265
        return 5;
    default:
        return code;
    }
}

constexpr int AudioFormSwitch(int code)
{
    switch (code)
    {
    case 0x0F: // AAC
        return 0x2001;
    case 0x90: // G.711 A-law
        return 0x7111;
    case 0x91: // G.711 µ-law
        return 0x7110;
    default:
        return code;
    }
}

} // namespace Base
