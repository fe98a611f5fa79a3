#pragma once

// Every allocation of a test program that links allocation_counter.cpp is counted, so that a test
// can show that audio-thread work allocates nothing.
namespace zentrel::testing {

long allocation_count();

} // namespace zentrel::testing
