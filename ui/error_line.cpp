/*
 * Writes the translated message and the continue hint in light red on two text rows, then waits
 * for a key or a new click.
 */
#include "ui/error_line.h"

#include "platform/keys.h"
#include "ui/mouse.h"
#include "ui/release_wait.h"
#include "ui/text.h"

namespace {

constexpr uint8_t ErrorColour = 12;  // light red
constexpr uint8_t MessageRow = 6;
constexpr uint8_t HintRow = 7;

}  // namespace

void FileError(const char* message)
{
    teletype(TR(message), 0, MessageRow, ErrorColour);
    teletype(TR(ContinueHint), 0, HintRow, ErrorColour);
    WaitForKeyOrNewClick();
}
