#pragma once
// The program's start: the single-instance check, then the splash window that loads the engine.
namespace ZOVed {

class SingleInstance;

// True when this is the only instance and the engine has started. A second instance tells the
// first one and gets false, as does a start whose engine failed (the user has been told).
bool gAppInit(SingleInstance& instance);

// The whole program: start, main window, message loop. Returns the process's exit code, 0 on
// every path.
int RunProgram(int argc, char** argv);

} // namespace ZOVed
