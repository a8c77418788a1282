#pragma once
// Host paths and texts as DOS names, so that a name given on the host, or
// found there, leads back to its file through DOS.

#include <string>
#include <string_view>

#include "dos/dos.h"

namespace paglet {

// A host text in CP437; a character CP437 lacks becomes "_", never a DOS
// wildcard.
Text DosText(std::string_view hostText);

// A host path in DOS form: each "/" becomes "\", a folder gets a trailing
// "\", and each existing file or folder on the way whose name would not
// reach DOS as it is (CP437 lacks a character of it, or DOS would read a
// separator or a wildcard in it) is written as its short alias.
Text DosPath(std::string_view hostPath, bool folder);

// A data file of PAGLET's own ("paglet.doc"): the name itself when the
// current folder holds it, whatever its case; else the copy in the host's
// data folder, as a DOS name; else the name again, so that opening it fails
// as a missing file.
Text DataFileName(const Dos& dos, std::string_view name);

}  // namespace paglet
