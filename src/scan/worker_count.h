#pragma once
// How many of the scan's workers still shorten it, found while it runs.
// Where the machine's memory or its shared caches are the limit, a worker
// more counts no byte more and only costs processor time; where processors
// are shared with other programs, each worker more is a larger share.

namespace paglet {

class WorkerCountSearch {
 public:
  explicit WorkerCountSearch(int workers) : workers_(workers) {}

  // The work done each second over the last stretch, with Workers()
  // allowed; returns the workers to allow from now on. From all of them,
  // one fewer is tried after each stretch for as long as the rate stays
  // within kTolerance of the best one seen; the first step that loses
  // more is undone and the search ends there. The first stretch, in which
  // the work starts, is not judged.
  int Measured(double rate);
  int Workers() const { return workers_; }

  static constexpr double kTolerance = 0.04;

 private:
  int workers_ = 1;
  double best_ = 0;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace paglet
