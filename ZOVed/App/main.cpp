// The program's entry.
#include "ZOVed/App/AppInit.h"

int main(int argc, char** argv)
{
    return ZOVed::RunProgram(argc, argv);
}
