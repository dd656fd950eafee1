#pragma once
// Whole files on real paths (see real_path). Every failure raises Error with a number
// (file_missing, file_access, read_only, disk_full, file_in_use, general) and the path in its
// message.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dilna::io {

std::string read_file(const std::string& path);  // the bytes as they are
// Writes the whole file or, on any failure, leaves the old one as it was: the bytes go to a
// temporary file in the same folder, reach the disk, and then replace the file in one rename.
void write_file(const std::string& path, std::string_view bytes);
// Appends one line and its end ("\n" unless told) in one write, and waits for it to reach the
// disk, so that a log line survives whatever follows. Creates the file when missing.
void append_line(const std::string& path, std::string_view line, std::string_view line_end = "\n");
// Copies a file over `to` whole or not at all, like write_file.
void copy_file(const std::string& from, const std::string& to);
// Moves a file or folder; across file systems a file is copied and then deleted.
void move_file(const std::string& from, const std::string& to);
// Deletes a file; false when there was none.
bool delete_file(const std::string& path);

bool exists(const std::string& path);        // a file, folder or other entry
bool is_folder(const std::string& path);     // a folder, or a link to one
void make_folders(const std::string& path);  // with its parents; nothing when it exists

struct FolderEntry {
  std::string name;
  std::uint64_t size = 0;          // bytes; 0 for folders
  std::int64_t modified_unix = 0;  // last change, seconds since 1970 UTC
  bool is_folder = false;
  bool is_link = false;  // a symbolic link; a walk into folders should not follow it
};
// The entries of a folder, without "." and "..", by name. A link reports what it points to;
// a broken link or one that loops reports as a link with no size.
std::vector<FolderEntry> list_folder(const std::string& path);

}  // namespace dilna::io
