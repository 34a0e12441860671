// ConvertD: converts a vehicle driving pattern into the engine operating
// points the vehicle needs to follow it. Usage: ConvertD [result file]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "context/CalculateProc.h"
#include "input/CommFun.h"
#include "batch/Batch.h"
#include "library/Conversion.h"

namespace {

const char kVersion[] = "1.1";  // as the run prints it: "Ver 1.1 "

const char kUsage[] =
    "Usage: ConvertD [--recover] [--strict] [RESULT-FILE]\n"
    "       ConvertD --batch JOBS.csv [-j N] [--out DIR] [--summary FILE]\n"
    "                [--slice K/M] [--recover] [--strict] [--max-dn RPM_PER_S]\n"
    "                [--max-dt NM_PER_S]\n"
    "       ConvertD -h | --help | --version\n"
    "\n"
    "Converts the driving pattern named by the file DATA of the current folder\n"
    "into the engine operating points of the vehicle and full-load curve DATA\n"
    "names, and writes them as a tab-separated result file. Without RESULT-FILE\n"
    "the name is asked for at the end of the run.\n"
    "\n"
    "DATA: three lines naming the driving pattern, the vehicle specification\n"
    "and the full-load torque curve files.\n"
    "\n"
    "  --recover   where the vehicle is held at Nex in a low gear far below its\n"
    "              target, let the gear searches leave that gear (off: the\n"
    "              method as it always was)\n"
    "  --strict    a warning about an input (a value read as something else\n"
    "              than what was written, or almost certainly a mistake) is an\n"
    "              error: nothing is converted\n"
    "\n"
    "When the vehicle stays more than 10 km/h behind the target speed for more\n"
    "than 10 s, or the engine runs above Nex, a warning on standard error lists\n"
    "those stretches.\n"
    "\n"
    "Batch mode: converts every job of JOBS.csv (a header line, then one job a\n"
    "line with the columns name,pattern,vehicle,curve and any others; paths\n"
    "relative to the jobs file's folder) and writes one CSV summary row per job\n"
    "in the jobs file's order.\n"
    "  -j N          N threads (default: one per core)\n"
    "  --out DIR     write each job's result file as DIR/NAME.txt\n"
    "  --summary F   write the summary to F (default: standard output)\n"
    "  --slice K/M   convert only the jobs K, K+M, K+2M ... (jobs count from 1)\n"
    "  --max-dn R, --max-dt T   the ramp limits of the bench check (ReportD --check)\n"
    "\n"
    "Exit status: 0 after a conversion, 255 after an input or calculation\n"
    "failure. In batch mode 0 when every job converted, 1 when some failed,\n"
    "255 when the batch cannot run. ReportD makes a report of a result file.\n";

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> all(argv + 1, argv + argc);
  if (IsBatchCommand(all)) {
    stBatchOptions options;
    std::string error;
    if (!ParseBatchArguments(all, options, error)) {
      std::fprintf(stderr, "ConvertD: %s\n", error.c_str());
      return kBatchCannotRun;
    }
    return RunBatch(options);
  }

  // --recover and --strict may stand anywhere; of the other arguments the first is the
  // name of the result file and the rest are ignored. Only these exact
  // first arguments are options; any other one, even one starting with -,
  // is the name.
  bool recover = false, strict = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--recover") == 0) {
      recover = true;
    } else if (std::strcmp(argv[i], "--strict") == 0) {
      strict = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  if (!args.empty() && (args[0] == "-h" || args[0] == "--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    std::printf("ConvertD %s\n", kVersion);
    return 0;
  }
  CommFun = new TCommFun();
  CalculateProc = new TCalculateProc();
  CalculateProc->Recover = recover;
  CalculateProc->Strict = strict;
  // On a failure the process ends at once, releasing nothing.
  if (!RunConversion(*CalculateProc, args.empty() ? nullptr : &args[0])) return -1;
  delete CommFun;
  CommFun = nullptr;
  delete CalculateProc;
  CalculateProc = nullptr;
  return 0;
}
