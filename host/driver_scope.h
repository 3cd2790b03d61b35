// Connects a driver to the machine for as long as the scope lives.
#pragma once

#include "machine/machine.h"

namespace host {

class DriverScope {
public:
    DriverScope(machine::Machine& machine, machine::Driver* driver)
        : machine_(machine)
    {
        machine_.set_driver(driver);
    }
    ~DriverScope() { machine_.set_driver(nullptr); }
    DriverScope(const DriverScope&) = delete;
    DriverScope& operator=(const DriverScope&) = delete;

private:
    machine::Machine& machine_;
};

}  // namespace host
