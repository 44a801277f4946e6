// The data folder as a save and its journal see it: every file a journal
// names is reached from the data folder's own descriptor, one folder down at
// most, and no symbolic link on the way is followed. A journal someone put
// there (or changed) then cannot lead a rename or a removal out of the data
// folder, nor put a link in a program file's place.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace selvano {

class JournalFolder {
  public:
    // Opens the data folder itself (following a link to it: that is where the
    // director keeps the files). Throws FileWriteError when it cannot.
    explicit JournalFolder(const std::filesystem::path& data_dir);
    ~JournalFolder();
    JournalFolder(const JournalFolder&) = delete;
    JournalFolder& operator=(const JournalFolder&) = delete;

    enum class Kind {
        missing,  // nothing by that name, or its folder is missing
        plain,    // a plain file in a real folder
        folder,   // a real folder in a file's place
        link,     // a symbolic link in a real folder
        other,    // a device, a pipe, or a link or a file in its folder's place
    };
    // What lies at `relative` (a journal target, core/commit_journal.h).
    Kind kind(const std::filesystem::path& relative);

    // The folder holding `relative`, opened without following a link: its
    // descriptor, or -1 with errno set (ENOENT missing, ELOOP or ENOTDIR a
    // link or a file in its place). Held until this object goes.
    int folder_of(const std::filesystem::path& relative);
    // The descriptor of a folder: "" or "." the data folder, else one of it.
    int folder(const std::filesystem::path& name);

    // Each returns 0 or the errno of the call that failed.
    int rename(const std::filesystem::path& from, const std::filesystem::path& to);
    int remove(const std::filesystem::path& relative);
    int flush_folder(const std::filesystem::path& name);
    // A plain file opened to read, never through a link: a descriptor or -1.
    int open_to_read(const std::filesystem::path& relative, int extra_flags = 0);

  private:
    // folder() by the folder's name bytes, "/" between folders.
    int folder_by_key(const std::string& key);

    int data_fd_ = -1;
    std::map<std::string, int> folders_;        // by name; -1 when it could not be opened
    std::map<std::string, int> folder_errors_;  // the errno of that failure
};

// How messages name a folder of the data directory, in the form "zapisu …
// folderu" takes: "folderu danych" or "folderu Liga" (code page 1250).
std::string folder_in_message(const std::filesystem::path& name);

}  // namespace selvano
