#pragma once
// DOS wildcards: the name and the extension are matched as 8 and 3
// positions; "?" matches one position, a blank one included; "*" fills the
// rest of its part with "?". So "*" alone matches only names without an
// extension, and "A?" matches "A" as well as "AB".

#include <string_view>

namespace paglet {

bool MatchesWildcard(std::string_view pattern, std::string_view dosName);

}  // namespace paglet
