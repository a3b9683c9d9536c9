#pragma once

// The project builds with hidden visibility; the stand-in libraries export exactly the entry
// points that Apple's libraries offer, under their unmangled C names, and beside them only the
// test calls named StandIn... .
#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))
