// What the whole-process benchmarks share: running a program as a child
// process with its wall time and peak memory, running work in a child so
// that this process stays small, files, and medians.
#ifndef CONVERTD_BENCH_BENCHUTIL_H_
#define CONVERTD_BENCH_BENCHUTIL_H_

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct RunStats {
  double seconds = 0;  // wall
  double cpuSeconds = 0;  // user and system, of the child and what it waited for
  long maxRssKb = 0;
  int status = -1;
};

// Prints "<program>: what" on standard error and ends the process.
[[noreturn]] void Fail(const std::string& what);
// The name Fail prints first.
void SetProgramName(const char* name);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
std::string Absolute(const std::string& path);
double Now();

// Runs argv in dir with standard input from /dev/null and standard output
// and error into the given files (or /dev/null). A child's peak starts at
// its parent's highest resident size, so everything big happens in
// helper processes (InChild) and the measuring process stays small.
RunStats Run(const std::vector<std::string>& argv, const std::string& dir,
             const std::string& outFile, const std::string& errFile);

// Runs work in a child process and returns its exit status.
int InChild(const std::function<int()>& work);

double Median(std::vector<double> v);

#endif  // CONVERTD_BENCH_BENCHUTIL_H_
