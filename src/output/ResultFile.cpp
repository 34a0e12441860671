// The result file: a header line and one tab-separated line per record.
#include <cstdio>
#include <iostream>

#include "context/CalculateProc.h"
#include "input/CommFun.h"
#include "output/ResultLine.h"
#include "output/SafeFile.h"

namespace {

const size_t kChunk = 1 << 16;

}  // namespace

void TCalculateProc::ReportWriteError(const std::string& name, const std::string& why) {
  Console->Out("File write error.\n");
  Console->Flush();
  ReportError("%s: the result file cannot be written: %s", name.c_str(),
              why.empty() ? "a write error" : why.c_str());
}

void TCalculateProc::GetCalculateDataFileName(std::string& name) {
  name = OutFileName;
  if (!name.empty()) return;
  std::fputs("Please, type output filename=", stderr);
  std::fflush(stderr);
  std::cin >> name;
  // Standard input ended before a name: the prompt's line is ended, so that
  // the message that follows stands on a line of its own.
  if (name.empty()) {
    std::fputs("\n", stderr);
    std::fflush(stderr);
  }
}

int TCalculateProc::WriteHead(FILE* file) {
  if (std::fprintf(file, "%s\n", kResultHeader) < 0) {
    Console->Out("File write error.\n");
    Console->Flush();
    return -1;
  }
  return 1;
}

// The result lines go to the targets of ResultTargets: the result file,
// written to a temporary file and renamed into place when complete, their
// exact bytes, and the rows as the file prints them. Each line is formatted
// once, into a chunk that goes to the file and the text when full; the rows
// are made from the numbers as printed, without a line (a batch keeps only
// the rows, for the statistics).
int TCalculateProc::WriteAllCalculateData() {
  const stResultTargets& to = ResultTargets;
  std::string name;
  TSafeFile out;
  std::string why;
  if (to.File) {
    GetCalculateDataFileName(name);
    for (const std::string& input : InputFileNames) {
      if (TCommFun::SameFile(name, input)) {
        ReportError("%s: the result file would overwrite the input file %s", name.c_str(),
                    input.c_str());
        return -1;
      }
    }
    if (!out.Open(name, why)) {
      Console->Printf("%s\n\nThe file is not found.\n", name.c_str());
      Console->Flush();
      if (name.empty()) {
        ReportError("no result file name was given: standard input ended at the prompt; "
                    "nothing is written");
      } else {
        ReportError("%s: %s", name.c_str(), why.c_str());
      }
      return -1;
    }
    if (WriteHead(out.file()) != 1) {
      ReportError("%s: the result file cannot be written", name.c_str());
      return -1;
    }
  }
  if (to.Text != nullptr) {
    to.Text->assign(kResultHeader);
    *to.Text += '\n';
  }
  if (to.Rows != nullptr) {
    to.Rows->clear();
    to.Rows->reserve(CalcData.size());
  }

  StretchPoints.Start(Vehicle.Nex);
  const bool lines = to.File || to.Text != nullptr;
  std::string chunk;
  if (lines) chunk.reserve(kChunk + 512);
  auto flush = [&]() {
    if (to.File && !out.Write(chunk.data(), chunk.size())) {
      ReportWriteError(name, out.ErrorText());
      return false;
    }
    if (to.Text != nullptr) to.Text->append(chunk);
    chunk.clear();
    return true;
  };
  int lineNo = 1;  // the header's
  for (CalcCursor = CalcData.begin(); CalcCursor != CalcData.end(); ++CalcCursor) {
    const stCalculateData& rec = *CalcCursor;
    if (rec.PrintMark != 1) continue;
    ++lineNo;
    double fullLoad = GetLineReviseMaxTorque(rec.Ne);
    const char* bad = nullptr;
    if (to.Rows != nullptr) {
      to.Rows->emplace_back();
      bad = PrintedResultRow(rec, fullLoad, Vehicle.Nidle, Vehicle.MaxNe, to.Rows->back());
      to.Rows->back().LineNo = lineNo;
      to.Rows->back().Seconds = rec.Time10 / 10;
    }
    if (bad == nullptr && lines) {
      bad = AppendResultLine(rec, fullLoad, Vehicle.Nidle, Vehicle.MaxNe, chunk);
    }
    if (bad != nullptr) {
      ReportError("%s: time %g s: column %s has no finite value; no result written",
                  to.File ? name.c_str() : "result", rec.Time10 / 10, bad);
      return -1;
    }
    StretchPoints.Add(rec);
    if (chunk.size() >= kChunk && !flush()) return -1;
  }
  if (!flush()) return -1;
  if (to.File && !out.Commit(why)) {
    ReportWriteError(name, why);
    return -1;
  }
  StretchPoints.Finish();
  return 1;
}
