// One hardware fact of a machine, as the state dump shows it.
#pragma once

#include <string>

#include "machine/machine.h"

inline std::string FactOf(const machine::Machine& m, const std::string& name)
{
    machine::Facts facts;
    m.hardware_facts(facts);
    for (const auto& [key, value] : facts)
        if (key == name) return value;
    return "(missing)";
}
