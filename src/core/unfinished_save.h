// A save of several files whose journal is on disk but whose renames are not
// all done (one failed, and the program went on) holds half old and half new
// files. Whatever is read from them then, and saved, would undo the save; so
// the save is finished before any file it may name is read or written.
#pragma once

#include <filesystem>
#include <string>

namespace selvano {

// Finishes the journal (core/file_commit.h) lying in the folder of `file` or
// the folder above, when there is one: those are the data folders whose
// journal can name `file`. Returns why `file` must not be used yet when the
// journal cannot be finished and names it (code page 1250), else an empty
// text: any other file is used as usual.
std::string finish_save_before_use(const std::filesystem::path& file);

}  // namespace selvano
