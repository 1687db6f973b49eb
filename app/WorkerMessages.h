// A message for the operator from a worker thread: it becomes the pending message and the
// report (100, 0), under one lock held until the view has shown it, so that two workers'
// messages never swap texts.
#pragma once

#include <string>

void ReportMessageFromWorker(const std::string& text);
