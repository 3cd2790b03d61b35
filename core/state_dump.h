// The edit state as text for headless dumps: one "name=value" line a field,
// decimal numbers, in a stable order.
#pragma once

#include <string>

void DumpEditState(std::string& out);
