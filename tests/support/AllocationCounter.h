#pragma once

namespace velmora::testing {

// How many times operator new has run in this program so far. A test program that calls this gets
// the counting operator new with it (both live in one object of the test kit).
long long AllocationCount();

}  // namespace velmora::testing
