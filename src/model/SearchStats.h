// A count of the attainable-speed search's iterations in the conversion's
// SearchIterations, for the model benchmark (bench/ModelBench.cpp) only: it
// builds its own copy of the core with CONVERTD_SEARCH_STATS defined. In
// ConvertD and the tests the count compiles to nothing.
#ifndef CONVERTD_MODEL_SEARCHSTATS_H_
#define CONVERTD_MODEL_SEARCHSTATS_H_

#ifdef CONVERTD_SEARCH_STATS
#define CONVERTD_COUNT_SEARCH_ITERATION(proc) (++(proc).SearchIterations)
#else
#define CONVERTD_COUNT_SEARCH_ITERATION(proc) ((void)0)
#endif

#endif  // CONVERTD_MODEL_SEARCHSTATS_H_
