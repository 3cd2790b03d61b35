// Waits until no mouse button is held.
#pragma once

void WaitForRelease();
