#pragma once
// The directory listing: which files to list, then their names five to a
// row, a page at a time, with a name to pick at the end of each page.

#include "core/paglet.h"

namespace paglet {

// How a listing ended.
enum class ListingStatus { Listed, Escaped, Picked, NothingMatched };

struct ListingRequest {
  bool selectionAllowed = false;  // from the file-name prompt
  bool perCharacter = false;      // names written cell by cell, with a pause
};

// `result`: the picked name with the listed folder in front of it, the
// specification searched for, empty after Escape at a page's choice, or
// unchanged after Escape at the prompt.
ListingStatus ListDirectory(Paglet& p, const ListingRequest& request, Text& result);

// "?" at the file-name prompt: the listing until something other than
// "nothing matched"; a picked name is taken as the file to view.
Step DirectoryListing(Paglet& p);

}  // namespace paglet
