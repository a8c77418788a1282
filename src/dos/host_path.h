#pragma once
// The rule by which a host path reaches DOS, shared by the command line and
// the file-name prompt: a path that names an existing file or folder, or
// whose part before its last "/" is an existing folder (a new file, a
// pattern), is written in DOS form: each "/" becomes "\", a folder gets a
// trailing "\", and each existing name on the way that would not lead back
// to itself as DOS reads it (CP437 lacks a character of it, DOS would read a
// separator or a wildcard in it, or its upper-cased form belongs to another
// name in its folder) is written as its short alias. A "/" behind the name
// of an existing file starts the editor command and is kept.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/short_names.h"

namespace paglet {

using Text = std::string;  // CP437

class HostPathRule {
 public:
  // The DOS form of a host path (UTF-8), or nullopt when the path names
  // nothing by the rule.
  std::optional<Text> DosForm(std::string_view hostPath);

 private:
  struct Folder {
    std::vector<FolderEntry> entries;  // in host-name order
    // For each name upper-cased (a-z), the first entry that shows it: the
    // one an upper-cased DOS name finds.
    std::map<std::string, std::string> firstByUpper;
  };
  // Each folder is read once, so a long list of names in one folder costs
  // one reading of it.
  const Folder& FolderAt(const std::string& folder);
  Text Component(const std::string& folder, std::string_view hostName);
  Text Convert(std::string_view hostPath, bool folder);

  std::map<std::string, Folder> folders_;
};

// DOS takes a host name as text: CP437, with "_" where CP437 lacks a
// character (never "?", a wildcard that would match some other file).
Text HostTextToCp437(std::string_view text);

// The rule for one argument; anything it does not name is only converted
// to CP437.
Text DosFileArgument(std::string_view arg);

}  // namespace paglet
