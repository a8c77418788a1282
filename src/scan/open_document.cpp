/*
 * Ties the page search to the open document: reads go through a callback that notes failures, and
 * the page found gives both the start offset and the style there.
 */
#include "scan/open_document.h"

namespace paglet {

ScanSource SourceOf(Paglet& p, ScanFailure& failure) {
  const int file = p.view.fileNumber;
  // The callback keeps references to `p` and `failure`, so both must outlive it.
  return [&p, file, &failure](std::int64_t offset, std::span<char> out) {
    const Outcome<std::size_t> read = p.files.ReadAt(file, offset, out);
    if (read.failure) failure.Note(*read.failure);
    return read.value;
  };
}

namespace {

PageAt PageAtOf(Paglet& p, std::int32_t page) {
  ScanFailure failure;
  const std::int64_t length = p.Check(p.files.Length(p.view.fileNumber), 0);
  const PageAt at =
      FindPageAt(SourceOf(p, failure), length, p.pages, page, p.files.Form(p.view.fileNumber));
  // Raised only after the search, since reads merely note their failures.
  p.Check(failure.First());
  return at;
}

}  // namespace

std::int64_t PageStartOf(Paglet& p, std::int32_t page) { return PageAtOf(p, page).start; }

void PositionAtPage(Paglet& p, std::int32_t page) {
  const PageAt at = PageAtOf(p, page);
  p.Check(p.files.SetPosition(p.view.fileNumber, at.start));
  p.view.lineStyles.carried = at.style;
}

}  // namespace paglet
