#include "ZOVed/ScanPage/CopyTargetFolder.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "Corvane/Common/TextConvert.h"
#include "Corvane/Common/WriteAll.h"

namespace ZOVed {

namespace {

constexpr std::size_t kBlockBytes = 1 << 16;

// The check made before a file is made: a name of one component, opened relative to the
// folder's descriptor, makes an entry whose real parent is that folder, whatever the path to the
// folder leads to by then.
bool IsOneComponent(const std::string& name)
{
    return !name.empty() && name.size() <= NAME_MAX && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

// 0 when every byte of `from` went to `to`; otherwise the error of the call that failed.
int CopyBytes(int from, int to)
{
    std::vector<char> block(kBlockBytes);
    for (;;) {
        const ssize_t got = ::read(from, block.data(), block.size());
        if (got == 0) {
            return 0;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (!Corvane::WriteAll(to, block.data(), static_cast<std::size_t>(got))) {
            return errno;
        }
    }
}

} // namespace

Corvane::UniqueFd OpenCopySource(const QString& path, QString& reason)
{
    Corvane::UniqueFd source(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!source.IsValid()) {
        reason = qt_error_string(errno);
    }
    return source;
}

CopyTargetFolder::CopyTargetFolder(const QString& path)
    : folder_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (!folder_.IsValid()) {
        openError_ = qt_error_string(errno);
    }
}

NewFileCopy CopyTargetFolder::CopyIn(int source, const std::u16string& name, QString& reason) const
{
    if (!folder_.IsValid()) {
        reason = openError_;
        return NewFileCopy::Failed;
    }
    const std::string systemName = Corvane::WideToUtf8(name);
    if (!IsOneComponent(systemName)) {
        reason = QStringLiteral("not a file name");
        return NewFileCopy::Failed;
    }
    Corvane::UniqueFd to(
        ::openat(folder_.Get(), systemName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!to.IsValid()) {
        if (errno == EEXIST) {
            return NewFileCopy::NameTaken;
        }
        reason = qt_error_string(errno);
        return NewFileCopy::Failed;
    }
    int error = CopyBytes(source, to.Get());
    // Closing is the last chance for a folder on the network to say it could not write.
    if (!to.Reset() && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlinkat(folder_.Get(), systemName.c_str(), 0);
        reason = qt_error_string(error);
        return NewFileCopy::Failed;
    }
    return NewFileCopy::Copied;
}

} // namespace ZOVed
