// The lines of an input, handed out as a line reader with a buffer of
// bufferSize bytes would: at most bufferSize - 1 characters, the line feed
// included; a longer line is split there and its rest is the next line. The
// input is a file, read in chunks so that a pattern of hundreds of megabytes
// is never held whole, or a text already in memory.
#ifndef CONVERTD_INPUT_LINEREADER_H_
#define CONVERTD_INPUT_LINEREADER_H_

#include <cstdio>
#include <string>
#include <string_view>

class TLineReader {
 public:
  explicit TLineReader(size_t bufferSize) : bufferSize_(bufferSize) {}
  ~TLineReader() { Close(); }
  TLineReader(const TLineReader&) = delete;
  TLineReader& operator=(const TLineReader&) = delete;

  // Reads the file name. False, with the reason in why, when it cannot be
  // opened or is a folder or a device (reading /dev/zero would never end).
  bool OpenFile(const std::string& name, std::string& why);

  // Reads text, which must outlive the reader.
  void OpenText(std::string_view text);

  // The next line, valid until the next call; false at the end, and on a
  // read error or an input beyond 2 GiB, which Error() then names.
  bool Next(std::string_view& line);

  // True when the input holds more after the line handed out last.
  bool More();

  const std::string& Error() const { return error_; }

 private:
  bool Fill();
  void Close();

  size_t bufferSize_;
  FILE* file_ = nullptr;
  bool eof_ = true;
  std::string chunk_;     // what was read of the file and not handed out
  std::string_view text_;  // the unread part of the input
  unsigned long long read_ = 0;
  std::string error_;
};

#endif  // CONVERTD_INPUT_LINEREADER_H_
