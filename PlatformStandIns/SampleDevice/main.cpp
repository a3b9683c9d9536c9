// make-sample-device DIR: writes the sample simulated device into DIR (missing or empty).
#include "PlatformStandIns/SampleDevice/SampleDeviceMaker.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make-sample-device DIR\n";
        return 2;
    }
    try {
        StandIn::SampleDeviceMaker::Make(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "make-sample-device: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
