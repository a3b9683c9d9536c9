/*
 * Maps libspng's chunk-limit and user width and height errors to Refused, and every other code to
 * Undecodable.
 */
#include "ZOVed/Thumbs/SpngErrors.h"

#include <spng.h>

namespace ZOVed {

PictureOutcome OutcomeOfSpngError(int error)
{
    switch (error) {
    case SPNG_ECHUNK_LIMITS:
    case SPNG_EUSER_WIDTH:
    case SPNG_EUSER_HEIGHT: return PictureOutcome::Refused;
    default: return PictureOutcome::Undecodable;
    }
}

} // namespace ZOVed
