#pragma once

namespace ZOVed {

// What became of a picture the thumbnail maker was given.
enum class PictureOutcome {
    Made,         // a thumbnail was made
    Unreadable,   // not a regular file, or no decoder recognises its content
    Refused,      // past a bound: decoding it would cost more than a thumbnail may, so it was not
                  // decoded, or its decoder stopped at one of its own limits
    Undecodable,  // its decoder failed on it
};

} // namespace ZOVed
