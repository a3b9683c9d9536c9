#pragma once
// A libspng decoder context, freed when its owner goes.
#include <spng.h>

#include <memory>

namespace ZOVed {

struct SpngContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextFree>;

} // namespace ZOVed
