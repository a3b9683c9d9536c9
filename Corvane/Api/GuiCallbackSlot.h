#pragma once
// The program fills the slots of GUI_CALLBACKS plainly from its own threads while engine threads
// call them, so the engine reads each slot whole; the completion slot is taken by an exchange,
// so that of two takers only one gets it.
#include <atomic>

#include "Corvane/Api/GuiCallbacks.h"

namespace Corvane {

template <typename Slot>
Slot LoadSlot(Slot& slot)
{
    return std::atomic_ref<Slot>(slot).load();
}

// The slot's function, leaving the slot null.
template <typename Slot>
Slot TakeSlot(Slot& slot)
{
    return std::atomic_ref<Slot>(slot).exchange(nullptr);
}

// Shows `text` through the program's message-box slot, when the program has filled it. The
// engine never asks for an answer, so the answer pointer is null.
inline void ShowMessage(GUI_CALLBACKS& callbacks, GuiCallback::SHOW_MSGBOX_TYPE type, const char* text)
{
    if (const auto showMessage = LoadSlot(callbacks.pfnShowModelMsgBox)) {
        showMessage(type, text, nullptr);
    }
}

} // namespace Corvane
