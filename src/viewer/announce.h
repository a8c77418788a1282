#pragma once
// The announcing keys: cells already on the screen written again through
// the BIOS write-character service, same character, same attribute, so that
// a listener hears them while nothing changes on the screen.

#include "core/paglet.h"

namespace paglet {

// Announces the key line cell by cell, pausing at every blank (keys ? and
// /).
void AnnounceKeyLine(Paglet& p);
// Announces the name field, then the page, byte and length figures where
// the frame shows them, with the count of pages once it is known, and speaks
// the percentage (key I).
void AnnounceStatus(Paglet& p);

}  // namespace paglet
