#pragma once
// A fresh folder for one test, deleted with everything in it when the object goes.
#include <filesystem>
#include <string>
#include <string_view>

namespace dilna::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `relative` (with "/" separators) inside the folder.
  std::string operator/(std::string_view relative) const;
  // Writes a file below the folder, making its folders, and returns its path.
  std::string write(std::string_view relative, std::string_view bytes) const;
  // Makes a folder (and its parents) below the folder and returns its path.
  std::string make_folder(std::string_view relative) const;

 private:
  std::filesystem::path path_;
};

}  // namespace dilna::test
