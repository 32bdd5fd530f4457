#pragma once

#include <xcb/xcb.h>

/// Plays the whole recording of a camera on a playback handle, and answers the start's result.
int PlayRecording(int handle, unsigned camera, xcb_window_t window);

/// Steers that recording, and says on stdout how it plays now.
void PressKey(xcb_keysym_t key);

void PrintKeys(void);
