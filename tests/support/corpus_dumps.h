// The real processors' CPUID dumps that the corpus tests replay, found by
// file name in the folder their registration names.
#pragma once

#include <set>
#include <string>

namespace velk::test {

// The names of the dump files (*.txt) in a folder, subfolders left out; an
// empty set where the folder cannot be read.
std::set<std::string> CorpusDumpNames(const std::string& folder);

}  // namespace velk::test
