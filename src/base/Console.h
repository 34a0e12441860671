// Where the messages of a conversion go. A conversion writes its console
// text (the version, the run messages, the progress, the vehicle summary)
// and its lines for standard error through one TConsole, never to the
// process's streams directly: ConvertD's single run passes the process's
// standard output and error (TStdConsole), while the conversion library
// collects the texts of each conversion apart (TBufferConsole), so that any
// number of conversions may run at once on different threads.
#ifndef CONVERTD_BASE_CONSOLE_H_
#define CONVERTD_BASE_CONSOLE_H_

#include <string>
#include <string_view>

class TConsole {
 public:
  virtual ~TConsole() {}

  // Text for standard output, exactly as given.
  virtual void Out(std::string_view text) = 0;

  // A flushing point of standard output: the run messages' line ends and
  // each new progress text. A console that collects text ignores it.
  virtual void Flush() {}

  // One line for standard error, given without the program's prefix and
  // without the line end.
  virtual void ErrLine(std::string_view line) = 0;

  // False for a console that drops the standard-output text: there is then
  // no need to format it (Printf does not, nor does the progress display).
  virtual bool KeepsOut() const { return true; }

  // Out and ErrLine with a printf format.
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Errorf(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// The process's standard output and error; standard-error lines carry the
// prefix "ConvertD: ". Standard output is flushed before each of them, so
// that a terminal shows both in the order written.
class TStdConsole : public TConsole {
 public:
  void Out(std::string_view text) override;
  void Flush() override;
  void ErrLine(std::string_view line) override;
};

// Collects the texts of one conversion: Stdout as the single run would
// print it, Stderr as its lines with the prefix "ConvertD: " and a line end
// each. With keepOut false the standard-output text is dropped (a batch
// needs neither the progress nor the vehicle summary of its jobs).
class TBufferConsole : public TConsole {
 public:
  explicit TBufferConsole(bool keepOut = true) : keepOut_(keepOut) {}
  void Out(std::string_view text) override;
  void ErrLine(std::string_view line) override;
  bool KeepsOut() const override { return keepOut_; }

  std::string Stdout;
  std::string Stderr;

 private:
  bool keepOut_;
};

#endif  // CONVERTD_BASE_CONSOLE_H_
