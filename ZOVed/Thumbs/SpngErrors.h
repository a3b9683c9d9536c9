#pragma once
// What libspng's errors mean for a thumbnail, mapped here once.
#include "ZOVed/Thumbs/PictureOutcome.h"

namespace ZOVed {

// Refused when one of the decoder's own limits stopped it, Undecodable for any other error.
// The end of the image is no success here: only the row loop, which has its rows by then, may
// take it as one.
PictureOutcome OutcomeOfSpngError(int error);

} // namespace ZOVed
