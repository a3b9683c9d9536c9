#pragma once
// The layer of file objects for files on the local machine.
#include "Corvane/Common/FileObjBase.h"

namespace Corvane {

class LocalFileObjBase : public FileObjBase {
public:
    using FileObjBase::FileObjBase;
};

} // namespace Corvane
