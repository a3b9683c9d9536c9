#pragma once
// A receiver of posted program messages for tests: notes each message's number and wParam in the
// order the messages are handled.
#include "ZOVed/Common/ProgramEvent.h"

#include <QObject>

#include <cstdint>
#include <utility>
#include <vector>

class ProgramEventRecorder : public QObject {
public:
    std::vector<std::pair<int, std::uint64_t>> seen;

protected:
    bool event(QEvent* event) override
    {
        if (!ZOVed::ProgramEvent::IsProgramMessage(*event)) {
            return QObject::event(event);
        }
        const auto& message = static_cast<ZOVed::ProgramEvent&>(*event);
        seen.emplace_back(message.Message(), message.wParam);
        return true;
    }
};
