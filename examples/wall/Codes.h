#pragma once

/// What a result code means, in a few words, for the codes that the wall's calls can answer; for any other, where to
/// look it up.
const char* MeaningOf(int code);
