#pragma once

#include <QtGlobal>

#include <vector>

// Divides the items 0..weights.size()-1 among at most `workers` shares whose loads come out
// about even: the heaviest item first, each to the least loaded share (the first of equals).
// Each share lists its items in ascending order; no share is empty.
std::vector<std::vector<int>> ShareOut(const std::vector<qint64>& weights, int workers);
