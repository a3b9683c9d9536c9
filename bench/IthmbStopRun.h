#pragma once
// scan-benchmark --ithmb MB: how long the thumbnail-cache extraction of a dense cache of MB
// megabytes takes whole, and how long after a stop it ends.

// Prints both times; 0 when the extraction made bitmaps.
int RunIthmbStop(int megabytes);
