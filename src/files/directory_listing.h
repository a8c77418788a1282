#pragma once
// The directory listing: which files to list, then their names five to a
// row, a page at a time, with a name to pick at the end of each page.

#include "core/paglet.h"

namespace paglet {

// How a listing ended.
enum class ListingStatus { Listed, Escaped, Picked, NothingMatched };

struct ListingRequest {
  bool selectionAllowed = false;  // Only the file-name prompt's listing picks a name.
  bool perCharacter = false;      // Names are written cell by cell, with a pause between.
};

// Lists the files asked for. `result` ends as the picked name with the
// listed folder in front of it, the name pattern searched for, empty after
// Escape at a page's choice, or unchanged after Escape at the prompt.
ListingStatus ListDirectory(Paglet& p, const ListingRequest& request, Text& result);

// "?" at the file-name prompt lists until something matched; a picked name
// is taken as the file to view.
Step DirectoryListing(Paglet& p);

}  // namespace paglet
