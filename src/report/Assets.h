
// The report's script and style sheets, built in from src/report/assets/
// (zoom.js, report.css, validation.css) when the programs are built; each
// file states at its top what the page gives it and what it gives back.
//
// The script turns the cycle's time charts into a zoomable detail under an
// overview of the whole cycle. Dragging across a chart or the overview
// shows that window of time in every time chart, drawn from the rows
// embedded in the page (CycleData.h) with the same reduction to pixel
// columns as the charts ReportD draws; buttons step, widen and reset the
// window, and "#t=FROM-TO" in the page's address opens it at a window.
// Without the script the page shows the whole cycle.
#ifndef CONVERTD_REPORT_ASSETS_H_
#define CONVERTD_REPORT_ASSETS_H_

// The script's source, without the <script> tags.
extern const char kZoomScript[];
// The style sheet, one line, without the gears' colours.
extern const char kReportStyle[];
// The style of the validation section, one line.
extern const char kValidationStyle[];

#endif  // CONVERTD_REPORT_ASSETS_H_
