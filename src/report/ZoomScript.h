// The report's only script: it turns the cycle's time charts into a
// zoomable detail under an overview of the whole cycle. Dragging across a
// chart or the overview shows that window of time in every time chart,
// drawn from the rows embedded in the page (CycleData.h) with the same
// reduction to pixel columns as the charts ReportD draws; buttons step,
// widen and reset the window, and "#t=FROM-TO" in the page's address opens
// it at a window. Without the script the page shows the whole cycle.
//
// When it has set up the page without an error it marks <body> with
// data-script="ready", data-rows (the rows it decoded) and data-window
// (the window shown, "FROM TO" in s), which the browser test reads.
#ifndef CONVERTD_REPORT_ZOOMSCRIPT_H_
#define CONVERTD_REPORT_ZOOMSCRIPT_H_

// The script's source, without the <script> tags.
extern const char kZoomScript[];

#endif  // CONVERTD_REPORT_ZOOMSCRIPT_H_
