#include "batch/BatchProgress.h"

#include <unistd.h>

#include <cstdio>

namespace {

const double kTerminalEvery = 0.2;  // s between two updates on a terminal
const double kLogEvery = 10;        // s between two lines elsewhere

std::string Duration(double seconds) {
  char buf[64];
  long s = static_cast<long>(seconds + 0.5);
  if (s < 120) {
    std::snprintf(buf, sizeof buf, "%ld s", s);
  } else if (s < 7200) {
    std::snprintf(buf, sizeof buf, "%ld min %02ld s", s / 60, s % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%ld h %02ld min", s / 3600, s / 60 % 60);
  }
  return buf;
}

}  // namespace

TBatchProgress::TBatchProgress(size_t total)
    : total_(total), terminal_(::isatty(2) == 1), start_(Clock::now()), shown_(start_) {}

std::string TBatchProgress::Text(size_t done, size_t failed, double elapsed) const {
  std::string text = "ConvertD: batch: " + std::to_string(done) + " of " +
                     std::to_string(total_) + " jobs done, " + std::to_string(failed) +
                     " failed, " + Duration(elapsed);
  if (done > 0 && done < total_) {
    text += ", about " + Duration(elapsed / done * (total_ - done)) + " left";
  }
  return text;
}

void TBatchProgress::Show(const std::string& text, bool last) {
  std::string line = text;
  if (terminal_) {
    std::string padded = text;
    if (padded.size() < width_) padded.append(width_ - padded.size(), ' ');
    width_ = text.size();
    line = "\r" + padded + (last ? "\n" : "");
  } else {
    line += "\n";
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

void TBatchProgress::Update(size_t done, size_t failed) {
  const Clock::time_point now = Clock::now();
  const double since = std::chrono::duration<double>(now - shown_).count();
  if (since < (terminal_ ? kTerminalEvery : kLogEvery)) return;
  shown_ = now;
  Show(Text(done, failed, std::chrono::duration<double>(now - start_).count()), false);
}

void TBatchProgress::Finish(size_t done, size_t failed) {
  const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
  Show(Text(done, failed, elapsed), true);
}

void TBatchProgress::Print(const std::string& lines) {
  std::string text = lines;
  if (terminal_ && width_ > 0) {
    // The progress line is cleared; the next update writes it anew below.
    text = "\r" + std::string(width_, ' ') + "\r" + lines;
    width_ = 0;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}
