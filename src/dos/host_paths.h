#pragma once
// Host paths and texts as DOS names, so that a name given on the host, or
// found there, leads back to its file through DOS.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos.h"
#include "dos/short_names.h"

namespace paglet {

// Returns a host text in CP437; a character CP437 lacks becomes "_", never a
// DOS wildcard.
Text DosText(std::string_view hostText);

// Returns a host path in DOS form: each "/" becomes "\", a folder gets a
// trailing "\", and each existing file or folder on the way whose name would
// not lead back to itself as DOS reads it (CP437 lacks a character of it, DOS
// would read a separator or a wildcard in it, or its upper-cased form belongs
// to another name in its folder) is written as its short alias.
Text DosPath(std::string_view hostPath, bool folder);

// The rule by which a host path reaches DOS, shared by the command line and
// the file-name prompt: a path that names an existing file or folder, or
// whose part before its last "/" is an existing folder (a new file, a
// pattern), is written as DosPath writes it. A "/" behind the name of an
// existing file starts the editor command and is kept.
class HostPathRule {
 public:
  // The DOS form of a host path (UTF-8), or nullopt when the path names
  // nothing by the rule.
  std::optional<Text> DosForm(std::string_view hostPath);
  Text Convert(std::string_view hostPath, bool folder);

 private:
  struct Folder {
    std::vector<FolderEntry> entries;  // They are in host-name order.
    // For each name upper-cased (a-z), the first entry that shows it: the
    // one an upper-cased DOS name finds.
    std::map<std::string, std::string> firstByUpper;
  };
  // Each folder is read once, so a long list of names in one folder costs
  // one reading of it.
  const Folder& FolderAt(const std::string& folder);
  Text Component(const std::string& folder, std::string_view hostName);

  std::map<std::string, Folder> folders_;
};

// Applies the rule to one argument; anything it does not name is only
// DosText.
Text DosFileArgument(std::string_view arg);

// Returns the name of a data file of PAGLET's own ("paglet.doc"): the name
// itself when the current folder holds it, whatever its case; else the copy
// in the host's data folder, as a DOS name; else the name again, so that
// opening it fails as a missing file.
Text DataFileName(const Dos& dos, std::string_view name);

}  // namespace paglet
