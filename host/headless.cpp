/*
 * Runs the program with a script runner as the machine's driver.
 */
#include "host/headless.h"

#include "host/driver_scope.h"
#include "host/program_run.h"
#include "host/script_runner.h"

namespace host {

int run_headless(machine::Machine& machine, std::vector<Step> steps, const EditorHooks& hooks)
{
    ScriptRunner runner(machine, std::move(steps), hooks);
    // Made after the runner, so the driver is unset before the runner is destroyed, even on a
    // throw.
    const DriverScope scope(machine, &runner);
    return run_program(hooks.program);
}

}  // namespace host
