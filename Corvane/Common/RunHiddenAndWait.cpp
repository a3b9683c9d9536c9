#include "Corvane/Common/RunHiddenAndWait.h"

#include "Corvane/Common/ChildProcess.h"
#include "Corvane/Common/TextConvert.h"

namespace Corvane {

void RunHiddenAndWait(const std::vector<std::u16string>& argv)
{
    std::vector<std::string> arguments;
    arguments.reserve(argv.size());
    for (const auto& argument : argv) {
        arguments.push_back(WideToUtf8(argument));
    }
    ChildProcess process;
    if (process.StartHidden(arguments)) {
        process.Wait();
    }
}

} // namespace Corvane
