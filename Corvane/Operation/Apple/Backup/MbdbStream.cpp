/*
 * Implements the cursor's bounds-checked reads over a borrowed view. The bytes are not copied, so
 * they must outlive the stream.
 */
#include "Corvane/Operation/Apple/Backup/MbdbStream.h"

namespace Corvane {

MbdbStream::MbdbStream(std::string_view bytes) : bytes_(bytes) {}

bool MbdbStream::AtEnd() const { return position_ >= bytes_.size(); }

bool MbdbStream::ReadBytes(std::size_t count, std::string_view& bytes)
{
    if (count > bytes_.size() - position_) {
        position_ = bytes_.size();
        return false;
    }
    bytes = bytes_.substr(position_, count);
    position_ += count;
    return true;
}

} // namespace Corvane
