// The amplitude effect commands of the keys and the menus; each asks for its
// scope and runs over the chosen range of the edit buffer.
#pragma once

#include <cstdint>

void AendLaut(uint32_t start, uint32_t end);    // change volume by the "Volume-delta" setting
void Einblenden(uint32_t start, uint32_t end);  // fade in
void Ausblenden(uint32_t start, uint32_t end);  // fade out
void MaxLaut(uint32_t start, uint32_t end);     // raise to full volume
void Rueckw(uint32_t start, uint32_t end);      // reverse
void PC_Amiga(uint32_t start, uint32_t end);    // sign flip
