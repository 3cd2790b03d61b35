// The extender's large-memory fill: setting most of a big buffer to one
// byte value without writing it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Sets count bytes from dst to value, as memset does. A fill of many
// megabytes maps the whole windows of the area copy-on-write onto one
// window that holds the value: it writes almost nothing, and the area takes
// memory only where it is written afterwards. The area must be memory of
// the program's own that nothing else maps (a sample buffer), allocated
// with malloc or calloc.
void page_fill(uint8_t* dst, size_t count, uint8_t value);

}  // namespace platform
