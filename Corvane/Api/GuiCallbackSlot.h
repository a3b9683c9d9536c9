#pragma once
// The program fills the slots of GUI_CALLBACKS plainly from its own threads while engine threads
// call them, so the engine reads each slot whole; the completion slot is taken by an exchange,
// so that of two takers only one gets it.
#include <atomic>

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

} // namespace Corvane
