// The byte work of the buffer operations, on any pair of buffers: cut,
// copy, paste, insert, mix, swap and the channel swap. No drawing and no
// edit state here, so each can be tried on a small array. Every function
// keeps to the buffer's capacity: nothing at or beyond it is read or written,
// and `used` never passes it.
#pragma once

#include <cstdint>

// A buffer and the count of bytes in it that hold sound. `used` refers to
// the owner's counter (VOClast, BUFletzte), so the operations update it there.
struct SampleBuffer {
    uint8_t* bytes;
    uint32_t capacity;
    uint32_t& used;
};

// The length of the area [start, end) within the capacity; 0 when the area
// is empty, reversed or starts beyond the capacity.
uint32_t AreaLength(uint32_t start, uint32_t end, uint32_t capacity);

// Copies n bytes of edit from `start` to the start of clip and sets clip's
// used count to n. False, and nothing changed, when n exceeds clip's capacity.
// n must lie within edit (see AreaLength).
bool CopyToClip(const SampleBuffer& edit, uint32_t start, uint32_t n, SampleBuffer& clip);

// Removes [start, end) from the sound: the part of it below the used length
// is closed up by moving the rest of the buffer down, and the freed bytes at
// the new end of the sound become silence. An area of two bytes or less, one
// starting at or past the end of the sound, and one covering the whole sound
// are left in place.
void RemoveArea(SampleBuffer& edit, uint32_t start, uint32_t end);

// Writes the clip over the edit buffer from `at` on (shortened at the
// capacity); the sound grows to the end of the written bytes.
void PasteClip(SampleBuffer& edit, uint32_t at, const SampleBuffer& clip);

// An insert or mix may run: the clip is shorter than the room behind the
// area's end. An area ending past the capacity leaves no room.
bool InsertFits(const SampleBuffer& edit, uint32_t areaEnd, const SampleBuffer& clip);

// Inserts the clip at `at`: the bytes from `at` on move up by the clip's
// length and the last ones of the capacity are dropped. The sound grows by
// the clip's length (or to its end when `at` lay past it), at most to the
// capacity.
void InsertClip(SampleBuffer& edit, uint32_t at, const SampleBuffer& clip);

// One mixed byte: (4c + 4x) div 6 - 31, held to 0..255.
uint8_t MixByte(uint8_t clip, uint8_t edit);
// Mixes the clip into the edit buffer from `at` on; the used length stays.
void MixClip(SampleBuffer& edit, uint32_t at, const SampleBuffer& clip);

// Exchanges the bytes at a + i and b + i for i = 0 .. n - 1 in this order
// (which defines the result where the ranges overlap); n is shortened so
// that neither range passes the capacity.
void SwapBlocks(SampleBuffer& edit, uint32_t a, uint32_t b, uint32_t n);

// Exchanges the bytes at i and i + 1 for i = start, start + 2, ... while
// i < end and i + 1 lies within the capacity.
void SwapPairs(SampleBuffer& edit, uint32_t start, uint32_t end);

// The erase rule (EraseToSilence) over [start, end) within the capacity.
void EraseArea(SampleBuffer& edit, uint32_t start, uint32_t end);
