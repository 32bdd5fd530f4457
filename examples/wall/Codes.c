#include "Codes.h"

#include <quorvid/codes.h>

#include <stddef.h>

// From include/quorvid/codes.h, which tells each of them more fully.
static const struct
{
    int code;
    const char* meaning;
} kMeanings[] = {
    {QV_ERR_PARAMS, "a bad argument"},
    {QV_ERR_NOT_PLAYING, "nothing plays, or this must come first"},
    {QV_ERR_UNSUPPORTED, "not with this player, source or stream"},
    {QV_ERR_CREATE_FAILED, "an object, buffer or file could not be made"},
    {QV_ERR_NO_DECODER, "there is no decoder to ask"},
    {QV_ERR_BUSY, "not now: an earlier order still runs, or play is paused"},
    {QV_ERR_INVALID_HANDLE, "no player has this handle"},
    {QV_ERR_NOT_INITIALISED, "the library has not been started"},
    {QV_ERR_NO_RESOURCES, "no free handle, or no memory for a player"},
    {QV_ERR_NO_SOURCE, "the player has no stream source"},
    {QV_ERR_STREAM_NOT_OPEN, "the source has no open stream"},
    {QV_ERR_SDK_ENTRY_MISSING, "a source SDK is missing, or lacks a function"},
    {QV_ERR_OUT_OF_RANGE, "the time lies outside the recording"},
    {QV_ERR_END_OF_FILE, "there is no picture beyond the end"},
    {QV_ERR_STEP_TIMEOUT, "no picture came in time for the step"},
};

const char* MeaningOf(int code)
{
    for (size_t row = 0; row < sizeof kMeanings / sizeof *kMeanings; ++row)
    {
        if (kMeanings[row].code == code)
        {
            return kMeanings[row].meaning;
        }
    }
    return "see quorvid/codes.h";
}
