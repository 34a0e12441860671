#include "input/LineReader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

const size_t kChunk = size_t{1} << 20;
// The longest pattern, 10,000,000 s at one line a second, is a few hundred
// megabytes; anything beyond this is not an input file.
const unsigned long long kMaxInput = 2ull << 30;

}  // namespace

void TLineReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

bool TLineReader::OpenFile(const std::string& name, std::string& why) {
  Close();
  text_ = std::string_view();
  chunk_.clear();
  read_ = 0;
  error_.clear();
  file_ = std::fopen(name.c_str(), "rb");
  if (file_ == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st;
  if (::fstat(::fileno(file_), &st) == 0 &&
      (S_ISDIR(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))) {
    why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "a device, not a file";
    Close();
    return false;
  }
  eof_ = false;
  chunk_.reserve(kChunk + bufferSize_);
  return true;
}

void TLineReader::OpenText(std::string_view text) {
  Close();
  chunk_.clear();
  error_.clear();
  eof_ = true;
  text_ = text;
}

// Moves the unread rest to the front of the chunk and reads behind it.
bool TLineReader::Fill() {
  if (eof_) return false;
  const size_t rest = text_.size();
  if (rest > 0) std::memmove(&chunk_[0], text_.data(), rest);
  chunk_.resize(rest + kChunk);
  const size_t got = std::fread(&chunk_[rest], 1, kChunk, file_);
  chunk_.resize(rest + got);
  text_ = std::string_view(chunk_);
  read_ += got;
  if (got < kChunk) {
    eof_ = true;
    if (std::ferror(file_)) error_ = std::strerror(errno);
    Close();
  }
  if (read_ > kMaxInput) {
    error_ = "larger than 2 GiB, more than any input of a conversion";
    eof_ = true;
    text_ = std::string_view();
    Close();
    return false;
  }
  return got > 0;
}

bool TLineReader::More() {
  if (!text_.empty()) return true;
  return Fill() && !text_.empty();
}

bool TLineReader::Next(std::string_view& line) {
  const size_t limit = bufferSize_ - 1;
  // Enough text for the longest line, or all there is.
  if (text_.size() < limit && !eof_) Fill();
  if (!error_.empty() || text_.empty()) return false;
  const size_t take = text_.size() < limit ? text_.size() : limit;
  const void* lf = std::memchr(text_.data(), '\n', take);
  const size_t len = lf ? static_cast<const char*>(lf) - text_.data() + 1 : take;
  line = text_.substr(0, len);
  text_.remove_prefix(len);
  return true;
}
