// std::thread helpers.
//
// start_thread turns the platform's refusal to start a thread into a false
// result instead of an exception; join_thread joins when there is something
// to join. Safe from any thread (a std::thread object itself belongs to one
// owner).
#pragma once

#include <functional>
#include <thread>

namespace platform {

// Starts body on a new thread into t (which must not be joinable). False
// when the system refuses.
bool start_thread(std::thread& t, std::function<void()> body);
// Joins t when joinable; from t's own thread it detaches instead.
void join_thread(std::thread& t);
// Tests only: while set, start_thread refuses as a system out of threads
// would.
void refuse_thread_starts(bool refuse);
// A small number identifying the calling thread (for logs).
unsigned long current_thread_number();

}  // namespace platform
