#pragma once
// Pages examined on many threads: each run of pages from one kept start is
// cut apart from the others, so they are shared out among workers and the
// nearest page that passes a test is found without paging through them in
// turn.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "scan/page_rule.h"

namespace paglet {

enum class SearchDirection { Forward, Backward };

struct PageSearch {
  std::int32_t from = 0;  // the first page examined
  std::int32_t to = 0;    // the last, inclusive; before `from` when Backward
  SearchDirection direction = SearchDirection::Forward;
  int workers = 0;  // 0: one for each processor
  // Called on the calling thread with the first page of each run of pages
  // it takes up, so figures can count along; may be empty.
  std::function<void(std::int32_t page)> progress;
  TextForm form;  // the file's: its pages are cut by it
  // Whether the bytes of a run of pages may hold a page that passes the
  // test; a run whose bytes may not is not laid out. Called from several
  // threads at once; may be empty.
  std::function<bool(std::string_view bytes)> mayHold;
};

// The page nearest to `from`, in the search's direction up to `to`, for
// which `test` holds; `test` sees each page with its 23 screen lines as the
// display cuts them, and is called from several threads at once. Pages
// from 0 to lastKnownPage can be examined.
std::optional<std::int32_t> FindPage(const ScanSource& source, std::int64_t length,
                                     const PageStarts& pages, const PageSearch& search,
                                     const std::function<bool(const Page&)>& test);

}  // namespace paglet
